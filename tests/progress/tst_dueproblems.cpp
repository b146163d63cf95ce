// The progress window's boxes over a real SQLite history of three pupils: the counts of problems
// learnt, learning and due today, and the "Practise due problems" button, enabled with what is
// due and saying when the next problem falls due when nothing is. Local times are Central
// European (the test runs with TZ=Europe/Berlin, an hour ahead of UTC in January).
//
//  Ada (PC-1)  3 + 3: missed 01-08, right 01-09 twice (one step): box 2, due 01-10
//              7 X 8: missed 01-08, right 01-09, missed 01-09 again: box 1, due at once
//  Ben (PC-1)  5 + 5: missed 01-01, right 01-02 .. 01-05: learnt, due 01-19
//              2 + 9: missed 01-07, right 01-08 and 01-09: box 3, due 01-12
//              4 + 4: always right, so no box
//  Cleo (PC-1) nothing missed; 7 X 8 right on 01-10, after Ada's last miss of it
// The window's clock reads 2027-01-10 12:00 local time unless a test moves it.

#include "HistoryFixture.h"
#include "progress/ProgressQueries.h"
#include "progress/ProgressReader.h"
#include "progress/ProgressWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <memory>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

namespace {

constexpr int kAnswerWaitMs = 10000;

QDateTime local(int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2027, month, day), QTime(hour, minute));
}

FixtureCard card(const char* problem, Operation op, double left, double right, double answer,
                 bool correct) {
    return {QString::fromUtf8(problem), op, left, right, answer, correct};
}

FixtureSession session(const char* id, const char* pupil, const char* host, int day, int hourUtc,
                       QList<FixtureCard> cards) {
    FixtureSession s;
    s.id = QString::fromLatin1(id);
    s.pupil = QString::fromLatin1(pupil);
    s.host = QString::fromLatin1(host);
    s.finishedUtc = QDateTime(QDate(2027, 1, day), QTime(hourUtc, 0), Qt::UTC);
    s.elapsedSeconds = 60;
    s.cards = cards;
    for (const FixtureCard& c : cards)
        s.right += c.correct;
    s.grade = QStringLiteral("A");
    return s;
}

QList<FixtureSession> threePupils() {
    const auto ada = [](const char* id, int day, int hour, bool add, bool mul) {
        return session(id, "Ada", "PC-1", day, hour,
                       {card("3 + 3", Operation::Addition, 3, 3, 6, add),
                        card("7 X 8", Operation::Multiplication, 7, 8, 56, mul)});
    };
    const auto ben = [](const char* id, int day, QList<FixtureCard> cards) {
        return session(id, "Ben", "PC-1", day, 9, cards);
    };
    const FixtureCard fiveRight = card("5 + 5", Operation::Addition, 5, 5, 10, true);
    const FixtureCard twoRight = card("2 + 9", Operation::Addition, 2, 9, 11, true);
    const FixtureCard fourRight = card("4 + 4", Operation::Addition, 4, 4, 8, true);
    return {
        ada("ada-1", 8, 9, false, false),
        ada("ada-2", 9, 9, true, true),
        ada("ada-3", 9, 15, true, false),
        ben("ben-1", 1, {card("5 + 5", Operation::Addition, 5, 5, 9, false), fourRight}),
        ben("ben-2", 2, {fiveRight}),
        ben("ben-3", 3, {fiveRight, fourRight}),
        ben("ben-4", 4, {fiveRight}),
        ben("ben-5", 5, {fiveRight}),
        ben("ben-6", 7, {card("2 + 9", Operation::Addition, 2, 9, 12, false)}),
        ben("ben-7", 8, {twoRight}),
        ben("ben-8", 9, {twoRight, fourRight}),
        session("cleo-1", "Cleo", "PC-1", 9, 9, {fourRight, fiveRight}),
        // After Ada's last miss of it: counted as Ada's, it would take 7 X 8 to box 2.
        session("cleo-2", "Cleo", "PC-1", 10, 9,
                {card("7 X 8", Operation::Multiplication, 7, 8, 56, true)}),
    };
}

} // namespace

class DueProblemsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    QString connection_;
    int history_ = 0;
    QSqlDatabase db_;
    std::unique_ptr<ProgressWindow> window_;
    QList<QList<ProblemBox>> practised_;
    QDateTime now_ = local(1, 10, 12);

    void open() {
        window_ = std::make_unique<ProgressWindow>(
            db_, [this](QList<ProblemBox> boxes) { practised_.append(boxes); });
        window_->setNow([this] { return now_; });
        window_->show();
        QVERIFY(QTest::qWaitFor([this] { return !window_->isReading(); }, kAnswerWaitMs));
    }
    template <typename T> T& control(const char* name) {
        auto* found = window_->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("the progress window has no %s", name);
        return *found;
    }
    bool choose(const QString& label) {
        auto& chooser = control<QComboBox>("pupilChooser");
        const int index = chooser.findText(label);
        if (index < 0)
            return false;
        chooser.setCurrentIndex(index);
        return QTest::qWaitFor([this] { return !window_->isReading() && window_->boxesRead(); },
                               kAnswerWaitMs);
    }
    QString counts() { return control<QLabel>("boxCounts").text(); }
    QString dueStatus() { return control<QLabel>("dueStatus").text(); }
    bool practisable() { return control<QPushButton>("practiseButton").isEnabled(); }

private Q_SLOTS:
    void init() {
        QVERIFY(folder_.isValid());
        connection_ = QStringLiteral("due-test-%1").arg(++history_);
        db_ =
            openHistoryFile(folder_.filePath(connection_ + QStringLiteral(".sqlite")), connection_);
        insertSessions(db_, threePupils());
        practised_.clear();
        now_ = local(1, 10, 12);
    }
    void cleanup() {
        window_.reset();
        QVERIFY(ProgressReader::waitForWorkers(10s));
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
    }

    void countsAndButtonPerPupil_data() {
        QTest::addColumn<QString>("pupil");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<bool>("practisable");
        QTest::addColumn<QString>("status");
        const QString nextForBen =
            QStringLiteral("Nothing is due; the next problem falls due on %1.")
                .arg(QLocale().toString(QDate(2027, 1, 12), QLocale::ShortFormat));
        QTest::newRow("Ada: two due") << "Ada"
                                      << "Learnt: 0   Learning: 2   Due today: 2" << true << "";
        QTest::newRow("Ben: nothing due before the 12th")
            << "Ben"
            << "Learnt: 1   Learning: 1   Due today: 0" << false << nextForBen;
        QTest::newRow("Cleo: nothing ever missed")
            << "Cleo"
            << "Learnt: 0   Learning: 0   Due today: 0" << false << "Nothing is due.";
        QTest::newRow("all pupils: no one pupil to count or practise")
            << "All pupils"
            << "" << false << "Choose a pupil to practise their due problems.";
    }
    void countsAndButtonPerPupil() {
        QFETCH(QString, pupil);
        QFETCH(QString, counts);
        QFETCH(bool, practisable);
        QFETCH(QString, status);
        open();
        QVERIFY(choose(pupil));
        QCOMPARE(this->counts(), counts);
        QCOMPARE(this->practisable(), practisable);
        QCOMPARE(dueStatus(), status);
    }

    // Every pupil's boxes at once, as a view of the class reads them: each pupil's answers
    // alone, a pupil without a miss left out.
    void theBoxesOfEveryPupil() {
        QString error;
        const QList<PupilBoxes> pupils = pupilBoxes(db_, PupilFilter::all(), error);
        QCOMPARE(error, QString());
        QStringList shown;
        for (const PupilBoxes& pupil : pupils) {
            const BoxCounts c = countBoxes(pupil.boxes, now_);
            shown << QStringLiteral("%1 %2/%3/%4")
                         .arg(pupil.pupil.key)
                         .arg(c.learnt)
                         .arg(c.learning)
                         .arg(c.due);
        }
        QCOMPARE(shown, (QStringList{"ada 0/2/2", "ben 1/1/0"}));
    }

    // Ada's boxes go to the practice, which asks the lowest box first.
    void practiseHandsOverTheChosenPupilsBoxes() {
        open();
        QVERIFY(choose(QStringLiteral("Ada")));
        QTest::mouseClick(&control<QPushButton>("practiseButton"), Qt::LeftButton);
        QCOMPARE(practised_.size(), 1);
        QStringList due;
        for (const ProblemBox& box : dueProblems(practised_.first(), now_))
            due << QStringLiteral("%1=%2").arg(box.problem).arg(box.box);
        QCOMPARE(due, (QStringList{"7 X 8=1", "3 + 3=2"}));
    }

    // Ben's 2 + 9 falls due at local midnight starting the 12th.
    void theButtonFollowsTheClock() {
        now_ = local(1, 11, 23, 59);
        open();
        QVERIFY(choose(QStringLiteral("Ben")));
        QVERIFY(!practisable());
        now_ = local(1, 12, 0);
        window_->setNow([this] { return now_; });
        QVERIFY(practisable());
        QCOMPARE(counts(), QStringLiteral("Learnt: 1   Learning: 1   Due today: 1"));
        QCOMPARE(dueStatus(), QString());
        // The learnt 5 + 5 comes back fourteen days after the 5th.
        now_ = local(1, 19, 0);
        window_->setNow([this] { return now_; });
        QCOMPARE(counts(), QStringLiteral("Learnt: 1   Learning: 1   Due today: 2"));
    }

    // The caption keeps the access key the button had in each language, and fits.
    void theButtonSpeaksEachLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("counts"); // Ada's
        QTest::newRow("de") << "de"
                            << "Fällige Fragen &üben"
                            << "Gelernt: 0   Am Lernen: 2   Heute fällig: 2";
        QTest::newRow("fr") << "fr"
                            << "&Réviser les questions à revoir"
                            << "Acquis : 0   En cours : 2   À revoir aujourd’hui : 2";
        QTest::newRow("es") << "es"
                            << "&Repasar preguntas pendientes"
                            << "Aprendidas: 0   En curso: 2   Para hoy: 2";
    }
    void theButtonSpeaksEachLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, caption);
        QFETCH(QString, counts);
        QTranslator catalogue;
        QVERIFY(
            catalogue.load(QStringLiteral(NUMBROOK_CATALOGUES "/numbrook_%1.qm").arg(language)));
        QCoreApplication::installTranslator(&catalogue);
        const auto english = qScopeGuard([&] { QCoreApplication::removeTranslator(&catalogue); });
        open();
        QVERIFY(choose(QStringLiteral("Ada")));
        auto& button = control<QPushButton>("practiseButton");
        QCOMPARE(button.text(), caption);
        QCOMPARE(this->counts(), counts);
        QString shown = caption;
        shown.remove(QLatin1Char('&'));
        QVERIFY2(button.fontMetrics().horizontalAdvance(shown) < button.width(),
                 qPrintable(QStringLiteral("%1 px of text on a %2 px button")
                                .arg(button.fontMetrics().horizontalAdvance(shown))
                                .arg(button.width())));
    }
};

QTEST_MAIN(DueProblemsTest)
#include "tst_dueproblems.moc"
