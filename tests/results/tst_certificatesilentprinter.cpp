// A print server that takes the connection and never answers, held by the test itself on
// 127.0.0.1 and named in CUPS_SERVER. The certificate must not wait on it: after the deadline
// the page is saved as a PDF and the pupil is told that the printer did not answer, while the
// window keeps painting and takes no input; the print thread left waiting on the server finds
// nothing of the window or the printer gone from under it when it returns at last.

#include "CertificateStandIn.h"
#include "FakeClock.h"
#include "HangGuard.h"
#include "PdfInspection.h"
#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "SilentPrintServer.h"
#include "SkipOutsideCi.h"
#include "TemporaryHome.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"
#include "drill/DrillScreen.h"
#include "platform/QtCertificatePrinter.h"
#include "results/ResultsScreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

namespace {

const QString kFirstPdf = QStringLiteral("Numbrook certificate 2026-12-22 14-05-09.pdf");
const QString kSecondPdf = QStringLiteral("Numbrook certificate 2026-12-22 14-05-09 (2).pdf");
const QString kNoAnswer =
    QStringLiteral("The printer did not answer, so the certificate was saved as a PDF file:\n");
const QString kAnother = QStringLiteral("Do you want to run another session?");

// The stand-in certificate with a field to type into and a button to press, counting what
// reaches them and how often it is painted.
class BusyWindow : public QWidget {
public:
    BusyWindow() {
        setFixedSize(kStandInWidth, kStandInHeight);
        field = new QLineEdit(this);
        field->setGeometry(20, 300, 200, 30);
        button = new QPushButton(QStringLiteral("Press"), this);
        button->setGeometry(240, 300, 100, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { ++presses; });
    }

    QLineEdit* field;
    QPushButton* button;
    int presses = 0;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// As the window manager closes a window: through its native window, not the widget.
void closeFromOutside(QWidget& window) {
    QCloseEvent close;
    QCoreApplication::sendEvent(window.windowHandle(), &close);
}

} // namespace

class CertificateSilentPrinterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void savesThePdfWhenThePrinterDoesNotAnswer();
    void waitsPaintingWithTheWaitCursorAndDropsInput();
    void aPrinterStillSilentFromBeforeIsNotAskedAgain();
    void resultsScreenSaysThePrinterDidNotAnswer();
    void aLateAnswerFindsNothingFreed();

private:
    QString documents() const { return home_->path() + QStringLiteral("/Documents"); }

    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<SilentPrintServer> server_;
    FakeClock clock_;
};

void CertificateSilentPrinterTest::initTestCase() {
    const QString missing = missingPdfTool();
    if (!missing.isEmpty())
        NUMBROOK_SKIP_OUTSIDE_CI(missing + QStringLiteral(" not found: install poppler-utils"));
    home_ = std::make_unique<TemporaryHome>();
    QVERIFY(home_->isValid());
    server_ = std::make_unique<SilentPrintServer>();
    QVERIFY2(server_->isListening(), "no socket to listen on at 127.0.0.1");
    // Set once for the whole run: a print thread left waiting reads the environment too.
    qputenv("CUPS_SERVER", server_->address());
    qputenv("CUPS_SERVERROOT", QFile::encodeName(home_->path()));
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    clock_.setDate(QDate(2026, 12, 22));
    clock_.setTime(QTime(14, 5, 9));
}

void CertificateSilentPrinterTest::init() {
    QDir(documents()).removeRecursively();
    server_->goSilent();
    QVERIFY(!QtCertificatePrinter::earlierPrintUnanswered());
}

void CertificateSilentPrinterTest::cleanup() {
    // Lets the print threads still waiting go, and waits for them, so that each test starts
    // with a printer that has no earlier job outstanding.
    server_->hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(!QtCertificatePrinter::earlierPrintUnanswered(), 20000);
}

void CertificateSilentPrinterTest::savesThePdfWhenThePrinterDoesNotAnswer() {
    const int connectionsBefore = server_->connectionsTaken();
    QtCertificatePrinter printer(clock_);
    const auto window = makeStandInCertificate();
    window->show();

    PrintOutcome outcome;
    {
        const HangGuard guard("printing onto a silent print server");
        outcome = printer.printClientArea(*window);
    }

    QVERIFY2(server_->connectionsTaken() > connectionsBefore, "CUPS never asked the server");
    QVERIFY2(QtCertificatePrinter::earlierPrintUnanswered(), "the print thread is still waiting");
    QCOMPARE(outcome.kind, PrintOutcome::Kind::SavedAsPdf);
    QCOMPARE(outcome.notPrinted, PrintOutcome::NotPrinted::NoAnswer);
    QCOMPARE(outcome.detail, documents() + '/' + kFirstPdf);
    QCOMPARE(pdfPageCount(outcome.detail), 1);
    const QString text = pdfText(outcome.detail);
    for (const StandInLine& line : kStandInLines)
        QVERIFY2(text.contains(line.text), qPrintable(line.text + QStringLiteral(" in ") + text));
    verifyCertificateFillsPage(outcome.detail);
}

void CertificateSilentPrinterTest::waitsPaintingWithTheWaitCursorAndDropsInput() {
    QtCertificatePrinter printer(clock_, 1500ms);
    BusyWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.field->setFocus();

    bool waited = false;
    int cursorWhileWaiting = -1;
    int paintsBefore = 0;
    int paintsWhileWaiting = 0;
    QTimer::singleShot(300ms, &window, [&] {
        waited = true;
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            cursorWhileWaiting = cursor->shape();
        paintsBefore = window.paints;
        window.update();
        QTest::keyClicks(window.field, QStringLiteral("abc"));
        QTest::mouseClick(window.button, Qt::LeftButton);
        closeFromOutside(window);
        QTimer::singleShot(100ms, &window,
                           [&] { paintsWhileWaiting = window.paints - paintsBefore; });
    });
    PrintOutcome outcome;
    {
        const HangGuard guard("printing onto a silent print server");
        outcome = printer.printClientArea(window);
    }
    QCOMPARE(outcome.notPrinted, PrintOutcome::NotPrinted::NoAnswer);
    QVERIFY2(waited, "the window did not get to run its timers while printing");
    QCOMPARE(cursorWhileWaiting, int(Qt::WaitCursor));
    QVERIFY2(paintsWhileWaiting > 0, "the window was not repainted while printing");
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // The input was dropped, not kept back for later.
    QCoreApplication::processEvents();
    QCOMPARE(window.field->text(), QString());
    QCOMPARE(window.presses, 0);
    QVERIFY2(window.isVisible(), "the window was closed while printing");
}

void CertificateSilentPrinterTest::aPrinterStillSilentFromBeforeIsNotAskedAgain() {
    QtCertificatePrinter printer(clock_, 1000ms);
    const auto window = makeStandInCertificate();
    PrintOutcome first;
    {
        const HangGuard guard("printing onto a silent print server");
        first = printer.printClientArea(*window);
    }
    QCOMPARE(first.notPrinted, PrintOutcome::NotPrinted::NoAnswer);
    const int connectionsAfterFirst = server_->connectionsTaken();

    bool eventsRan = false;
    QTimer::singleShot(0, window.get(), [&] { eventsRan = true; });
    PrintOutcome second;
    {
        const HangGuard guard("printing while the print server still owes an answer");
        second = printer.printClientArea(*window);
    }

    QVERIFY2(!eventsRan, "the second certificate waited for the printer too");
    QCOMPARE(server_->connectionsTaken(), connectionsAfterFirst);
    QCOMPARE(second.kind, PrintOutcome::Kind::SavedAsPdf);
    QCOMPARE(second.notPrinted, PrintOutcome::NotPrinted::NoAnswer);
    QCOMPARE(second.detail, documents() + '/' + kSecondPdf);
    QVERIFY(pdfText(second.detail).contains(QStringLiteral("JANE DOE")));
}

void CertificateSilentPrinterTest::resultsScreenSaysThePrinterDidNotAnswer() {
    QtCertificatePrinter printer(clock_, 2000ms);
    ProgramHarness h(&printer);
    h.writeSettings("1,9,1\r\n");
    h.startSession();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen of a one-card session");
    DrillScreen& drill = *h.flow.drill().get();
    QTest::mouseClick(&drill.control<SSCommand>(
                          QStringLiteral("Command3D%1").arg(h.session().card().correctPosition)),
                      Qt::LeftButton);
    QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D5")), Qt::LeftButton);
    h.settle();
    ResultsScreen* results = h.flow.results().get();
    QVERIFY2(results, "the results screen after the only card is not open");

    // While the printer is waited for, the pupil presses F2 and closes the window.
    QTimer::singleShot(300ms, results, [results] {
        QApplication::setActiveWindow(results);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : results,
                        Qt::Key_F2);
        closeFromOutside(*results);
    });
    bool endedBeforeTheQuestion = false;
    h.messages.onShow = [&](const ShownMessage& shown) {
        if (shown.text == kAnother)
            endedBeforeTheQuestion = h.ended();
    };
    h.input.answers.push_back(QStringLiteral("ALEX RIVERA"));
    h.messages.answers = {kOkPressed, kNoPressed};
    {
        const HangGuard guard("PRINT with a silent print server");
        QTest::mouseClick(&results->control<SSPanel>(QStringLiteral("Panel3D3")), Qt::LeftButton);
        openQueuedBoxes();
    }

    QCOMPARE(h.input.asked.size(), std::size_t(1));
    QCOMPARE(h.messages.shown.size(), std::size_t(2));
    const QString pdf = documents() + '/' + kFirstPdf;
    QCOMPARE(h.messages.shown[0].text, kNoAnswer + pdf);
    QCOMPARE(h.messages.shown[0].buttons, MessageButtons::Ok);
    QCOMPARE(h.messages.shown[1].text, kAnother);
    QVERIFY2(!endedBeforeTheQuestion, "closing the window while printing ended the program");
    QCOMPARE(h.endCount(), 1);
    QVERIFY2(pdfText(pdf).contains(QStringLiteral("ALEX RIVERA")), qPrintable(pdfText(pdf)));
}

void CertificateSilentPrinterTest::aLateAnswerFindsNothingFreed() {
    {
        QtCertificatePrinter printer(clock_, 500ms);
        const auto window = makeStandInCertificate();
        const HangGuard guard("printing onto a silent print server");
        QCOMPARE(printer.printClientArea(*window).notPrinted, PrintOutcome::NotPrinted::NoAnswer);
    }
    QVERIFY(QtCertificatePrinter::earlierPrintUnanswered());

    // The window and the printer are gone; the server now lets the waiting thread go, and it
    // runs to its end (a use of either would stop the sanitizer build here).
    server_->hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(!QtCertificatePrinter::earlierPrintUnanswered(), 20000);
    QCOMPARE(QDir(documents()).entryList(QDir::Files | QDir::Hidden), QStringList{kFirstPdf});
}

QTEST_MAIN(CertificateSilentPrinterTest)
#include "tst_certificatesilentprinter.moc"
