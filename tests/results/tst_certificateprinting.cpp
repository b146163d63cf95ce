// Prints a certificate through the real printer code onto the default queue of a private CUPS
// server (scripts/with-private-cups.sh), then reads the job back as the printer received it.

#include "CertificateStandIn.h"
#include "FakeClock.h"
#include "HangGuard.h"
#include "PdfInspection.h"
#include "SkipOutsideCi.h"
#include "TemporaryHome.h"
#include "platform/QtCertificatePrinter.h"

#include <QDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/types.h>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

namespace {

// initTestCase prints one certificate, waits for it to arrive and keeps the outcome, the list of
// jobs and the path of the printed PDF in members. The four tests that follow only read those
// members. The last two print again while the queue refuses jobs or the server is stopped, and
// compare the job folder with the saved list to show that nothing more was printed. They must
// therefore come after the test that expects an empty Documents folder, since both save a PDF
// there.
QStringList arrivedJobs(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name);
}

// Runs a CUPS command-line tool against the private server; they live in sbin on Debian.
bool runCups(const QString& tool, const QStringList& arguments, QByteArray* output = nullptr) {
    // The search path is tried first; the two sbin folders are a second attempt, as they are often
    // not on an ordinary user's path.
    QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(
            tool, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (program.isEmpty())
        return false;
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() also returns false when the program did not start, so a failed start, a
    // run of over ten seconds and a non-zero exit code all count as failure.
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// A failed lpstat counts as not empty, so the waiting loops keep trying instead of taking an
// unreachable server for a finished queue.
bool queueIsEmpty(const QString& queue) {
    QByteArray pending;
    return runCups(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}, &pending) &&
           pending.trimmed().isEmpty();
}

// Holds a process stopped while it lives: a stopped print server still takes connections, as
// the system queues them, but answers none of them until it runs again.
class StoppedProcess {
public:
    // stopped_ records whether the signal could be sent, and the destructor sends SIGCONT only in
    // that case.
    explicit StoppedProcess(pid_t pid) : pid_(pid), stopped_(kill(pid, SIGSTOP) == 0) {}
    ~StoppedProcess() {
        if (stopped_)
            kill(pid_, SIGCONT);
    }
    // A copy would resume the process when it was destroyed, while the original still claimed to
    // hold it.
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;
    bool stopped() const { return stopped_; }

private:
    pid_t pid_;
    bool stopped_;
};

} // namespace

class CertificatePrintingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void printsOneJobOfOnePageOnTheDefaultPrinter();
    void pageCarriesTheCertificateText_data();
    void pageCarriesTheCertificateText();
    void certificateFillsThePageCentred();
    void keepsVectorTextInsteadOfABitmap();
    void aRefusedJobIsSavedAsPdfInstead();
    void aPrinterAnsweringAfterTheDeadlinePrintsNothing();

private:
    std::unique_ptr<TemporaryHome> home_;
    FakeClock clock_;
    QString jobFolder_;
    QString queue_;
    PrintOutcome outcome_;
    // The jobs present after the first print; later tests expect the folder to match this list
    // exactly.
    QStringList jobs_;
    QString printedPdf_;
};

void CertificatePrintingTest::initTestCase() {
    if (qEnvironmentVariableIsSet("NUMBROOK_TEST_PRINT_UNAVAILABLE"))
        NUMBROOK_SKIP_OUTSIDE_CI(qEnvironmentVariable("NUMBROOK_TEST_PRINT_UNAVAILABLE"));
    jobFolder_ = qEnvironmentVariable("NUMBROOK_TEST_PRINT_DIR");
    queue_ = qEnvironmentVariable("NUMBROOK_TEST_PRINT_QUEUE");
    // Without CUPS_SERVER the CUPS library would turn to the machine's own server, so all three
    // settings are required before anything is printed.
    if (jobFolder_.isEmpty() || queue_.isEmpty() || qEnvironmentVariable("CUPS_SERVER").isEmpty())
        NUMBROOK_SKIP_OUTSIDE_CI(QStringLiteral(
            "prints only to the private queue of scripts/with-private-cups.sh; run it from there"));
    const QString missing = missingPdfTool();
    if (!missing.isEmpty())
        NUMBROOK_SKIP_OUTSIDE_CI(missing + QStringLiteral(" not found: install poppler-utils"));

    home_ = std::make_unique<TemporaryHome>();
    QVERIFY(home_->isValid());
    // Never print anywhere but the private queue.
    QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), queue_);
    // A job left from an earlier run would be mistaken for this one, since the first file name
    // found is taken as the printed page.
    QVERIFY(arrivedJobs(jobFolder_).isEmpty());

    QtCertificatePrinter printer(clock_);
    const auto window = makeStandInCertificate();
    window->show();
    outcome_ = printer.printClientArea(*window);

    // The job is stored a moment after CUPS accepts it; wait until the queue is through.
    QTRY_VERIFY_WITH_TIMEOUT(!arrivedJobs(jobFolder_).isEmpty() && queueIsEmpty(queue_), 5000);
    jobs_ = arrivedJobs(jobFolder_);
    printedPdf_ = QDir(jobFolder_).filePath(jobs_.value(0));
}

void CertificatePrintingTest::printsOneJobOfOnePageOnTheDefaultPrinter() {
    QCOMPARE(outcome_.kind, PrintOutcome::Kind::Printed);
    QCOMPARE(outcome_.detail, queue_);
    QCOMPARE(jobs_.size(), 1);
    QCOMPARE(pdfPageCount(printedPdf_), 1);
    // Passes whether the folder is empty or missing: a printed certificate must not be saved as
    // well.
    QVERIFY(QDir(home_->path() + QStringLiteral("/Documents")).isEmpty());
}

void CertificatePrintingTest::pageCarriesTheCertificateText_data() {
    QTest::addColumn<QString>("line");
    for (const StandInLine& line : kStandInLines)
        QTest::newRow(line.objectName) << line.text;
}

void CertificatePrintingTest::pageCarriesTheCertificateText() {
    QFETCH(QString, line);
    const QString text = pdfText(printedPdf_);
    QVERIFY2(text.contains(line), qPrintable(QStringLiteral("printed text: ") + text));
}

void CertificatePrintingTest::certificateFillsThePageCentred() {
    verifyCertificateFillsPage(printedPdf_);
}

void CertificatePrintingTest::keepsVectorTextInsteadOfABitmap() {
    // A window rendered straight onto the printer arrives as one bitmap of the whole page.
    QCOMPARE(pdfImageCount(printedPdf_), 0);
}

void CertificatePrintingTest::aRefusedJobIsSavedAsPdfInstead() {
#ifndef NUMBROOK_HAVE_CUPS
    NUMBROOK_SKIP_OUTSIDE_CI(QStringLiteral(
        "built without the CUPS headers: a refused job cannot be told from a printed one"));
#endif
    // The queue stays visible as the default printer but turns new jobs away, so the refusal comes
    // only when the job is sent.
    QVERIFY(runCups(QStringLiteral("cupsreject"), {queue_}));
    QtCertificatePrinter printer(clock_);
    const auto window = makeStandInCertificate();
    const PrintOutcome outcome = printer.printClientArea(*window);
    // Accepting again comes before the comparisons, because a failed one would return and leave
    // the queue refusing the next test's job.
    QVERIFY(runCups(QStringLiteral("cupsaccept"), {queue_}));

    QCOMPARE(outcome.kind, PrintOutcome::Kind::SavedAsPdf);
    QCOMPARE(outcome.notPrinted, PrintOutcome::NotPrinted::Refused);
    QVERIFY2(outcome.detail.startsWith(home_->path()), qPrintable(outcome.detail));
    QVERIFY(pdfText(outcome.detail).contains(QStringLiteral("JANE DOE")));
    QCOMPARE(arrivedJobs(jobFolder_), jobs_);
}

void CertificatePrintingTest::aPrinterAnsweringAfterTheDeadlinePrintsNothing() {
    const pid_t server = pid_t(qEnvironmentVariable("NUMBROOK_TEST_CUPSD_PID").toLongLong());
    // An unset variable converts to 0. Zero or a negative number must not reach kill(), which
    // would then signal a whole process group, possibly the test's own.
    if (server <= 0)
        NUMBROOK_SKIP_OUTSIDE_CI(QStringLiteral("scripts/with-private-cups.sh names no cupsd"));
    // Gives this PDF a time of its own in its name. The date in the expected name is not set in
    // this test and comes from the FakeClock's starting value.
    clock_.setTime(QTime(15, 30, 0));
    QtCertificatePrinter printer(clock_, 1000ms);
    const auto window = makeStandInCertificate();
    PrintOutcome outcome;
    {
        // Declared before the guard, so it is destroyed last, and it resumes the server even when
        // a check in this block fails and returns early.
        const StoppedProcess held(server);
        QVERIFY(held.stopped());
        const HangGuard guard("printing while the print server is stopped");
        outcome = printer.printClientArea(*window);
        QVERIFY2(QtCertificatePrinter::earlierPrintUnanswered(), "the print thread is waiting");
    }
    // The server runs again and answers the thread that waited for it, which must now leave
    // the job unsent: the pupil already has the PDF.
    QTRY_VERIFY_WITH_TIMEOUT(!QtCertificatePrinter::earlierPrintUnanswered(), 20000);
    // lpstat needs an answering server, so the queue is asked only after the block has resumed it.
    // Waiting for it to empty gives a job sent late the time to show up in the comparison of
    // arrived jobs below.
    QTRY_VERIFY_WITH_TIMEOUT(queueIsEmpty(queue_), 5000);

    QCOMPARE(outcome.kind, PrintOutcome::Kind::SavedAsPdf);
    QCOMPARE(outcome.notPrinted, PrintOutcome::NotPrinted::NoAnswer);
    QCOMPARE(outcome.detail, home_->path() + QStringLiteral("/Documents/Numbrook certificate "
                                                            "2026-12-22 15-30-00.pdf"));
    QVERIFY(pdfText(outcome.detail).contains(QStringLiteral("JANE DOE")));
    QCOMPARE(arrivedJobs(jobFolder_), jobs_);
}

QTEST_MAIN(CertificatePrintingTest)
#include "tst_certificateprinting.moc"
