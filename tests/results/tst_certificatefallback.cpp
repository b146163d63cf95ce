// With no printer to be found, the certificate is saved as a PDF in the documents folder of a
// temporary home, under a name that never overwrites an earlier certificate.

#include "CertificateStandIn.h"
#include "FakeClock.h"
#include "PdfInspection.h"
#include "TemporaryHome.h"
#include "platform/QtCertificatePrinter.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace numbrook;
using namespace numbrook::testing;

class CertificateFallbackTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void savesThePageInTheDocumentsFolder();
    void namesTheFileWithoutOverwritingEarlierOnes_data();
    void namesTheFileWithoutOverwritingEarlierOnes();
    void reportsWhyNothingWasSaved_data();
    void reportsWhyNothingWasSaved();

private:
    QString documents() const { return home_->path() + QStringLiteral("/Documents"); }

    std::unique_ptr<TemporaryHome> home_;
    FakeClock clock_;
};

void CertificateFallbackTest::initTestCase() {
    home_ = std::make_unique<TemporaryHome>();
    QVERIFY(home_->isValid());
    home_->cutOffPrinters();
    QVERIFY2(QPrinterInfo::defaultPrinter().isNull(), "a printer is reachable after all");
    QVERIFY(QPrinterInfo::availablePrinters().isEmpty());

    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents());
    const QString missing = missingPdfTool();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" not found: install poppler-utils")));
}

void CertificateFallbackTest::init() {
    QDir(documents()).removeRecursively();
    QFile::remove(documents());
    clock_.setDate(QDate(2026, 12, 22));
    clock_.setTime(QTime(14, 5, 9));
}

void CertificateFallbackTest::savesThePageInTheDocumentsFolder() {
    QtCertificatePrinter printer(clock_);
    const auto window = makeStandInCertificate();
    window->show();

    const PrintOutcome outcome = printer.printClientArea(*window);

    QCOMPARE(outcome.kind, PrintOutcome::Kind::SavedAsPdf);
    QCOMPARE(outcome.detail,
             documents() + QStringLiteral("/Numbrook certificate 2026-12-22 14-05-09.pdf"));
    QCOMPARE(pdfPageCount(outcome.detail), 1);
    const QString text = pdfText(outcome.detail);
    for (const StandInLine& line : kStandInLines)
        QVERIFY2(text.contains(line.text), qPrintable(line.text + QStringLiteral(" in ") + text));
    verifyCertificateFillsPage(outcome.detail);
}

void CertificateFallbackTest::namesTheFileWithoutOverwritingEarlierOnes_data() {
    QTest::addColumn<QStringList>("earlier");
    QTest::addColumn<QString>("expected");

    const QString at140509 = QStringLiteral("Numbrook certificate 2026-12-22 14-05-09");
    QTest::newRow("first of that second") << QStringList{} << at140509 + ".pdf";
    QTest::newRow("second in the same second")
        << QStringList{at140509 + ".pdf"} << at140509 + " (2).pdf";
    QTest::newRow("third in the same second")
        << QStringList{at140509 + ".pdf", at140509 + " (2).pdf"} << at140509 + " (3).pdf";
    QTest::newRow("a gap in the counter is not refilled first")
        << QStringList{at140509 + " (2).pdf"} << at140509 + ".pdf";
    QTest::newRow("a certificate of another second")
        << QStringList{QStringLiteral("Numbrook certificate 2026-12-22 14-05-08.pdf")}
        << at140509 + ".pdf";
}

void CertificateFallbackTest::namesTheFileWithoutOverwritingEarlierOnes() {
    QFETCH(QStringList, earlier);
    QFETCH(QString, expected);
    QVERIFY(QDir().mkpath(documents()));
    for (const QString& name : earlier) {
        QFile file(documents() + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an earlier certificate");
    }

    QtCertificatePrinter printer(clock_);
    const auto window = makeStandInCertificate();
    const PrintOutcome outcome = printer.printClientArea(*window);

    QCOMPARE(outcome.kind, PrintOutcome::Kind::SavedAsPdf);
    QCOMPARE(outcome.detail, documents() + '/' + expected);
    QVERIFY(pdfText(outcome.detail).contains(QStringLiteral("JANE DOE")));
    for (const QString& name : earlier) {
        QFile file(documents() + '/' + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("an earlier certificate"));
    }
}

void CertificateFallbackTest::reportsWhyNothingWasSaved_data() {
    QTest::addColumn<bool>("documentsIsAFile");
    QTest::addColumn<QSize>("windowSize");

    QTest::newRow("documents folder cannot be made") << true << QSize(640, 456);
    QTest::newRow("window without an area") << false << QSize(0, 0);
}

void CertificateFallbackTest::reportsWhyNothingWasSaved() {
    QFETCH(bool, documentsIsAFile);
    QFETCH(QSize, windowSize);
    if (documentsIsAFile) {
        QFile blocker(documents());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QWidget window;
    window.setFixedSize(windowSize);

    QtCertificatePrinter printer(clock_);
    const PrintOutcome outcome = printer.printClientArea(window);

    QCOMPARE(outcome.kind, PrintOutcome::Kind::Failed);
    QVERIFY(!outcome.detail.isEmpty());
    QVERIFY(QDir(documents()).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(CertificateFallbackTest)
#include "tst_certificatefallback.moc"
