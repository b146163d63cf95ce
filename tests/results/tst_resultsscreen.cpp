#include "ProgramHarness.h"
#include "drill/DrillScreen.h"
#include "results/ResultsScreen.h"
#include "screens/SSCommand.h"
#include "screens/SSPanel.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

Q_DECLARE_METATYPE(numbrook::PrintOutcome)

namespace {

// A whole session of `cards` cards with `right` of them answered right first, from start.
struct AfterSession : ProgramHarness {
    AfterSession(int cards, int right) {
        writeSettings(QByteArray("1,9,") + QByteArray::number(cards) + "\r\n");
        clock.setTime(QTime(10, 0, 0));
        startSession();
        playCards(cards, right);
    }
    void playCards(int cards, int right) {
        for (int card = 0; card < cards; ++card) {
            DrillScreen& drill = *flow.drill().get();
            const int k = card < right ? state.correctPosition : state.correctPosition % 4 + 1;
            QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D%1").arg(k)),
                              Qt::LeftButton);
            clock.advance(20);
            QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D5")),
                              Qt::LeftButton);
        }
        settle();
    }
    ResultsScreen& results() { return *flow.results().get(); }
    SSPanel& panel(const char* name) {
        return results().control<SSPanel>(QString::fromLatin1(name));
    }
    void pressF2() {
        QApplication::setActiveWindow(&results());
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &results(), Qt::Key_F2);
    }
};

const QString kAnother = QStringLiteral("Do you want to run another session?");

} // namespace

class ResultsScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadFillsTheCertificateLines();
    void bannerFontFollowsTheText_data();
    void bannerFontFollowsTheText();
    void printWithCancelPrintsAnEmptyNameThenAsks();
    void printWithNameAndYesStartsAFreshDrill();
    void nextAndNoEndsWithoutPrinting();
    void f2WithCancelDoesNothing();
    void f2WithNameAndYesReturnsToWelcome();
    void otherKeysChangeNothing();
    void secondSessionCountsOnlyItsOwnAnswersAndTime();
    void sessionAcrossMidnightShowsItsTrueLength();
    void saysWhereTheCertificateWent_data();
    void saysWhereTheCertificateWent();
};

void ResultsScreenTest::loadFillsTheCertificateLines() {
    AfterSession h(4, 3);
    QVERIFY(!h.flow.drill().exists());
    ResultsScreen& r = h.results();
    QVERIFY(r.isVisible());
    QCOMPARE(r.windowTitle(), QStringLiteral("NUMBROOK "));
    QCOMPARE(h.state.questionNumber, 4);
    QCOMPARE(h.panel("Panel3D9").text(), QStringLiteral("YOU MADE 75%, YOUR GRADE IS:"));
    QCOMPARE(h.panel("Panel3D2").text(), QStringLiteral("C"));
    QCOMPARE(h.panel("Panel3D7").text(), QString());
    QCOMPARE(h.panel("Panel3D8").text(), QStringLiteral("TOTAL TIME ELAPSED : 00:01:20"));
    QCOMPARE(h.panel("Panel3D6").text(), QStringLiteral("TOTAL NUMBER OF QUESTION : 4"));
    QCOMPARE(h.panel("Panel3D4").text(),
             QStringLiteral("TODAY'S DATE : ") +
                 QLocale::system().toString(QDate(2026, 12, 22), QLocale::ShortFormat));
    QCOMPARE(h.panel("Panel3D5").text(), QStringLiteral("NUMBROOK "));
    QVERIFY(h.panel("Panel3D3").isVisibleTo(&r));
    QVERIFY(h.panel("Panel3D1").isVisibleTo(&r));
}

void ResultsScreenTest::bannerFontFollowsTheText_data() {
    QTest::addColumn<int>("right");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("letter");
    QTest::newRow("score line") << 5 << 20.0 << "A";
    QTest::newRow("sentence") << 1 << 14.0 << "";
}

void ResultsScreenTest::bannerFontFollowsTheText() {
    QFETCH(int, right);
    QFETCH(double, points);
    QFETCH(QString, letter);
    AfterSession h(5, right);
    QCOMPARE(h.panel("Panel3D9").font().pointSizeF(), points);
    QCOMPARE(h.panel("Panel3D2").text(), letter);
}

void ResultsScreenTest::printWithCancelPrintsAnEmptyNameThenAsks() {
    AfterSession h(2, 2);
    h.input.answers.push_back(QString());
    h.messages.answers.push_back(kNoPressed);
    QTest::mouseClick(&h.panel("Panel3D3"), Qt::LeftButton);

    QCOMPARE(h.input.asked.size(), std::size_t(1));
    QCOMPARE(h.input.asked[0].prompt, QStringLiteral("Please enter your name"));
    QCOMPARE(h.input.asked[0].title, QStringLiteral("Numbrook"));
    QCOMPARE(h.printer.pages.size(), std::size_t(1));
    const PrintedPage& page = h.printer.pages[0];
    QCOMPARE(page.texts.value(QStringLiteral("Panel3D7")), QString());
    QVERIFY(page.hidden.contains(QStringLiteral("Panel3D1")));
    QVERIFY(page.hidden.contains(QStringLiteral("Panel3D3")));
    QCOMPARE(page.texts.value(QStringLiteral("Panel3D9")),
             QStringLiteral("YOU MADE 100%, YOUR GRADE IS:"));
    QCOMPARE(h.messages.shown.size(), std::size_t(1));
    QCOMPARE(h.messages.shown[0].text, kAnother);
    QCOMPARE(h.messages.shown[0].buttons, MessageButtons::YesNo);
    QCOMPARE(h.messages.shown[0].title, QStringLiteral("NUMBROOK "));
    QVERIFY(h.ended());
}

void ResultsScreenTest::printWithNameAndYesStartsAFreshDrill() {
    AfterSession h(2, 1);
    const auto firstPool = h.state.questionPool;
    h.input.answers.push_back(QStringLiteral("ALEX RIVERA"));
    h.messages.answers.push_back(kYesPressed);
    QTest::mouseClick(&h.panel("Panel3D3"), Qt::LeftButton);

    QCOMPARE(h.printer.pages.size(), std::size_t(1));
    QCOMPARE(h.printer.pages[0].texts.value(QStringLiteral("Panel3D7")),
             QStringLiteral("ALEX RIVERA"));
    QVERIFY(!h.flow.results().exists());
    QVERIFY(!h.flow.welcome().exists());
    QVERIFY(h.flow.drill().exists());
    QVERIFY(!h.state.poolRebuildPending);
    QCOMPARE(h.state.questionNumber, 1);
    QCOMPARE(h.state.rightAnswerCount, 0);
    int sameRows = 0;
    for (int row = 0; row < 50; ++row)
        sameRows += h.state.questionPool[row].question == firstPool[row].question &&
                    h.state.questionPool[row].numbers == firstPool[row].numbers;
    QVERIFY(sameRows < 50);
}

void ResultsScreenTest::nextAndNoEndsWithoutPrinting() {
    AfterSession h(1, 0);
    h.messages.answers.push_back(kNoPressed);
    QTest::mouseClick(&h.panel("Panel3D1"), Qt::LeftButton);
    QVERIFY(h.input.asked.empty());
    QVERIFY(h.printer.pages.empty());
    QCOMPARE(h.messages.shown.size(), std::size_t(1));
    QCOMPARE(h.messages.shown[0].text, kAnother);
    QCOMPARE(h.endCount(), 1);
}

void ResultsScreenTest::f2WithCancelDoesNothing() {
    AfterSession h(1, 1);
    h.pressF2();
    QCOMPARE(h.input.asked.size(), std::size_t(1));
    QCOMPARE(h.input.asked[0].prompt, QStringLiteral("PLEASE ENTER YOUR NAME FOR THE CERTIFICATE"));
    QCOMPARE(h.input.asked[0].title, QStringLiteral("ENTER YOUR NAME"));
    QVERIFY(h.printer.pages.empty());
    QVERIFY(h.messages.shown.empty());
    QVERIFY(h.panel("Panel3D1").isVisibleTo(&h.results()));
    QVERIFY(h.panel("Panel3D3").isVisibleTo(&h.results()));
    QVERIFY(!h.ended());
}

void ResultsScreenTest::f2WithNameAndYesReturnsToWelcome() {
    AfterSession h(1, 1);
    h.input.answers.push_back(QStringLiteral("SAM"));
    h.messages.answers.push_back(kYesPressed);
    h.pressF2();
    QCOMPARE(h.printer.pages.size(), std::size_t(1));
    QCOMPARE(h.printer.pages[0].texts.value(QStringLiteral("Panel3D7")), QStringLiteral("SAM"));
    QVERIFY(h.flow.welcome().exists());
    QVERIFY(h.flow.welcome().get()->isVisible());
    QVERIFY(!h.flow.results().exists());
    QVERIFY(!h.flow.drill().exists());
    QVERIFY(!h.state.poolRebuildPending);
}

void ResultsScreenTest::otherKeysChangeNothing() {
    AfterSession h(1, 1);
    QApplication::setActiveWindow(&h.results());
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_F3, Qt::Key_N, Qt::Key_Return, Qt::Key_Escape})
        QTest::keyClick(&h.results(), key);
    QVERIFY(h.input.asked.empty());
    QVERIFY(h.messages.shown.empty());
    QVERIFY(h.flow.results().exists());
    QVERIFY(!h.ended());
}

void ResultsScreenTest::secondSessionCountsOnlyItsOwnAnswersAndTime() {
    AfterSession h(3, 3);
    QCOMPARE(h.panel("Panel3D8").text(), QStringLiteral("TOTAL TIME ELAPSED : 00:01:00"));
    h.clock.advance(600); // ten minutes on the results screen
    h.messages.answers.push_back(kYesPressed);
    QTest::mouseClick(&h.panel("Panel3D1"), Qt::LeftButton);
    h.playCards(3, 1);
    QCOMPARE(h.state.rightAnswerCount, 1);
    QCOMPARE(h.panel("Panel3D6").text(), QStringLiteral("TOTAL NUMBER OF QUESTION : 3"));
    QCOMPARE(h.panel("Panel3D8").text(), QStringLiteral("TOTAL TIME ELAPSED : 00:01:00"));
    QCOMPARE(h.panel("Panel3D9").font().pointSizeF(), 14.0);
}

void ResultsScreenTest::sessionAcrossMidnightShowsItsTrueLength() {
    ProgramHarness h;
    h.writeSettings("1,9,1\r\n");
    h.clock.setTime(QTime(23, 59, 0));
    h.startSession();
    h.clock.setTime(QTime(0, 2, 15));
    QTest::mouseClick(&h.flow.drill().get()->control<SSCommand>(QStringLiteral("Command3D5")),
                      Qt::LeftButton);
    QCOMPARE(h.flow.results().get()->control<SSPanel>(QStringLiteral("Panel3D8")).text(),
             QStringLiteral("TOTAL TIME ELAPSED : 00:03:15"));
}

void ResultsScreenTest::saysWhereTheCertificateWent_data() {
    QTest::addColumn<PrintOutcome>("outcome");
    QTest::addColumn<QString>("said"); // empty: nothing said before the another-session question

    using Kind = PrintOutcome::Kind;
    using NotPrinted = PrintOutcome::NotPrinted;
    using NotSaved = PrintOutcome::NotSaved;
    const QString pdf = QStringLiteral("/home/pupil/Documents/c.pdf");
    const auto saved = [&](NotPrinted why) {
        return PrintOutcome{Kind::SavedAsPdf, pdf, why, NotSaved::NothingToPrint};
    };
    const auto failed = [](NotSaved why, const QString& detail) {
        return PrintOutcome{Kind::Failed, detail, NotPrinted::NoAnswer, why};
    };
    QTest::newRow("printed") << PrintOutcome{Kind::Printed, QStringLiteral("Office")} << QString();
    QTest::newRow("no printer")
        << saved(NotPrinted::NoPrinter)
        << QStringLiteral("No printer could be used, so the certificate was saved as a PDF "
                          "file:\n/home/pupil/Documents/c.pdf");
    QTest::newRow("the printer did not answer")
        << saved(NotPrinted::NoAnswer)
        << QStringLiteral("The printer did not answer, so the certificate was saved as a PDF "
                          "file:\n/home/pupil/Documents/c.pdf");
    QTest::newRow("the printer refused")
        << saved(NotPrinted::Refused)
        << QStringLiteral("The printer would not print the certificate, so it was saved as a PDF "
                          "file:\n/home/pupil/Documents/c.pdf");
    QTest::newRow("no home folder")
        << failed(NotSaved::NoFolder, QString())
        << QStringLiteral("The certificate could not be printed, and there is no home folder to "
                          "save it in.");
    QTest::newRow("the folder could not be made")
        << failed(NotSaved::FolderNotMade, QStringLiteral("/home/pupil/Documents"))
        << QStringLiteral("The certificate could not be printed, and the folder to save it in "
                          "could not be made:\n/home/pupil/Documents");
    QTest::newRow("the file could not be written")
        << failed(NotSaved::FileNotWritten, pdf)
        << QStringLiteral("The certificate could not be printed, and it could not be saved as a "
                          "PDF file:\n/home/pupil/Documents/c.pdf");
    QTest::newRow("nothing to print")
        << failed(NotSaved::NothingToPrint, QString())
        << QStringLiteral("The certificate could not be printed: the window has nothing to "
                          "print.");
}

void ResultsScreenTest::saysWhereTheCertificateWent() {
    QFETCH(PrintOutcome, outcome);
    QFETCH(QString, said);
    AfterSession h(1, 1);
    h.printer.outcome = outcome;
    h.input.answers.push_back(QStringLiteral("SAM"));
    h.messages.answers = {kOkPressed, kNoPressed};
    QTest::mouseClick(&h.panel("Panel3D3"), Qt::LeftButton);

    std::vector<QString> expected;
    if (!said.isEmpty())
        expected.push_back(said);
    expected.push_back(kAnother);
    std::vector<QString> shown;
    for (const ShownMessage& message : h.messages.shown)
        shown.push_back(message.text);
    QCOMPARE(shown, expected);
    if (!said.isEmpty()) {
        QCOMPARE(h.messages.shown.front().buttons, MessageButtons::Ok);
        QCOMPARE(h.messages.shown.front().title, QStringLiteral("NUMBROOK "));
    }
}

QTEST_MAIN(ResultsScreenTest)
#include "tst_resultsscreen.moc"
