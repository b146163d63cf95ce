// A whole session through the real screens, then PRINT with a name: the results screen goes
// through the program's own printer code onto the default queue of a private CUPS server
// (scripts/with-private-cups.sh), and the job that arrives is read back.

#include "PdfInspection.h"
#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "SkipOutsideCi.h"
#include "TemporaryHome.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"
#include "drill/DrillScreen.h"
#include "platform/QtCertificatePrinter.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

class ResultsPrintingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printedCertificateCarriesNameAndScore();
};

void ResultsPrintingTest::printedCertificateCarriesNameAndScore() {
    // The variable's value is the reason given with the skip, so whoever sets it should write a
    // sentence there and not just a flag.
    if (qEnvironmentVariableIsSet("NUMBROOK_TEST_PRINT_UNAVAILABLE"))
        NUMBROOK_SKIP_OUTSIDE_CI(qEnvironmentVariable("NUMBROOK_TEST_PRINT_UNAVAILABLE"));
    const QString jobFolder = qEnvironmentVariable("NUMBROOK_TEST_PRINT_DIR");
    // Both must be set before anything is printed. Without CUPS_SERVER the job would go to
    // whatever server CUPS finds by default, and perhaps onto real paper.
    if (jobFolder.isEmpty() || qEnvironmentVariable("CUPS_SERVER").isEmpty())
        NUMBROOK_SKIP_OUTSIDE_CI(
            QStringLiteral("prints only to the private queue of scripts/with-private-cups.sh"));
    const QString missing = missingPdfTool();
    if (!missing.isEmpty())
        NUMBROOK_SKIP_OUTSIDE_CI(missing + QStringLiteral(" not found: install poppler-utils"));

    TemporaryHome home;
    FakeClock printerClock;
    QtCertificatePrinter printer(printerClock);
    ProgramHarness h(&printer);
    h.writeSettings("1,9,4\r\n");
    h.startSession();
    for (int card = 0; card < 4; ++card) {
        NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen before each of the four cards");
        DrillScreen& drill = *h.flow.drill().get();
        // The first three cards are answered right and the last one wrong, which makes the 75%
        // looked for in the print. For positions 1 to 4 the remainder picks a neighbour, 3 giving
        // 4 and 4 giving 1, so it cannot land on the right answer.
        const int k = card < 3 ? h.session().card().correctPosition
                               : h.session().card().correctPosition % 4 + 1;
        QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D%1").arg(k)),
                          Qt::LeftButton);
        QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D5")), Qt::LeftButton);
    }
    ResultsScreen* results = h.flow.results().get();
    QVERIFY2(results, "the results screen after the last card is not open");

    h.input.answers.push_back(QStringLiteral("ALEX RIVERA"));
    h.messages.answers.push_back(kNoPressed);
    QTest::mouseClick(&results->control<SSPanel>(QStringLiteral("Panel3D3")), Qt::LeftButton);
    openQueuedBoxes();
    // Printed, so no fallback message came before the another-session question.
    QCOMPARE(h.messages.shown.size(), std::size_t(1));

    // The folder is listed anew on each call, so the waiting check below notices a job that
    // arrives later.
    const auto jobs = [&] {
        return QDir(jobFolder).entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    };
    QTRY_VERIFY_WITH_TIMEOUT(!jobs().isEmpty(), 5000);
    // Gives a surplus second job time to turn up before the jobs are counted.
    QTest::qWait(300);
    QCOMPARE(jobs().size(), 1);
    const QString pdf = QDir(jobFolder).filePath(jobs().first());
    QCOMPARE(pdfPageCount(pdf), 1);
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("ALEX RIVERA")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("YOU MADE 75%, YOUR GRADE IS:")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("TOTAL NUMBER OF QUESTION : 4")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("PRINT")), qPrintable(text));
    // No images means that the certificate was drawn as text and shapes, not pasted in as a
    // picture of the window.
    QCOMPARE(pdfImageCount(pdf), 0);
    // 40 dots per inch is coarse but enough to measure the spread of the ink: a sheet 11 inches
    // wide gives 440 pixels, of which the ink must span at least 374.
    const QImage page = pdfFirstPage(pdf, 40);
    const QRect inked = inkedArea(page);
    QVERIFY2(page.width() > page.height(), "a wide certificate prints on a landscape sheet");
    QVERIFY2(inked.width() >= page.width() * 0.85, "the certificate should span the page width");
}

QTEST_MAIN(ResultsPrintingTest)
#include "tst_resultsprinting.moc"
