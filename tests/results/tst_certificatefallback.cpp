// With no printer to be found, the certificate is saved as a PDF in the documents folder of a
// temporary home, under a name that never overwrites an earlier certificate.

#include "CertificateStandIn.h"
#include "FakeClock.h"
#include "FileSizeLimit.h"
#include "PdfInspection.h"
#include "SkipOutsideCi.h"
#include "TemporaryHome.h"
#include "platform/QtCertificatePrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <memory>
#include <optional>

using namespace numbrook;
using namespace numbrook::testing;

Q_DECLARE_METATYPE(numbrook::PrintOutcome::NotSaved)

class CertificateFallbackTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void savesThePageInTheDocumentsFolder();
    void savesInTheFolderTheUserDirsFileNames();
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

    // init() deletes documents() recursively and the expected paths are built from it, so Qt must
    // resolve the documents folder inside the temporary home before any test runs.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents());
    const QString missing = missingPdfTool();
    if (!missing.isEmpty())
        NUMBROOK_SKIP_OUTSIDE_CI(missing + QStringLiteral(" not found: install poppler-utils"));
}

void CertificateFallbackTest::init() {
    QDir(documents()).removeRecursively();
    // removeRecursively() does nothing when Documents is a plain file, which one row of
    // reportsWhyNothingWasSaved leaves behind, so that case needs its own removal.
    QFile::remove(documents());
    clock_.setDate(QDate(2026, 12, 22));
    clock_.setTime(QTime(14, 5, 9));
}

void CertificateFallbackTest::savesThePageInTheDocumentsFolder() {
    QVERIFY2(!QFileInfo::exists(documents()), "the home starts without a Documents folder");
    QtCertificatePrinter printer(clock_);
    const auto window = makeStandInCertificate();
    window->show();

    const PrintOutcome outcome = printer.printClientArea(*window);

    QCOMPARE(outcome.kind, PrintOutcome::Kind::SavedAsPdf);
    QCOMPARE(outcome.notPrinted, PrintOutcome::NotPrinted::NoPrinter);
    QCOMPARE(outcome.detail,
             documents() + QStringLiteral("/Numbrook certificate 2026-12-22 14-05-09.pdf"));
    QCOMPARE(pdfPageCount(outcome.detail), 1);
    // An A4 sheet turned to landscape for the wide certificate.
    const QSizeF sheet = pdfPageSize(outcome.detail);
    // A4 is 210 x 297 mm, which at 72 points to 25.4 mm gives 595.28 x 841.89 points, here with
    // the long side as the width. Half a point of slack absorbs rounding.
    QVERIFY2(std::abs(sheet.width() - 841.89) < 0.5 && std::abs(sheet.height() - 595.28) < 0.5,
             qPrintable(QStringLiteral("%1 x %2 pt").arg(sheet.width()).arg(sheet.height())));
    QCOMPARE(pdfTitle(outcome.detail), QStringLiteral("Numbrook certificate"));
    // A window painted as a bitmap would show up as an image, so a count of zero means the text
    // was kept as text.
    QCOMPARE(pdfImageCount(outcome.detail), 0);
    const QString text = pdfText(outcome.detail);
    for (const StandInLine& line : kStandInLines)
        QVERIFY2(text.contains(line.text), qPrintable(line.text + QStringLiteral(" in ") + text));
    // A failed check inside the helper returns only from the helper, so the folder listing below
    // is still compared.
    verifyCertificateFillsPage(outcome.detail);
    // Written under a temporary name and renamed: nothing else is left in the folder.
    QCOMPARE(QDir(documents()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Numbrook certificate 2026-12-22 14-05-09.pdf")});
}

void CertificateFallbackTest::savesInTheFolderTheUserDirsFileNames() {
    const QString userDirs = home_->path() + QStringLiteral("/.config/user-dirs.dirs");
    QVERIFY(QDir().mkpath(QFileInfo(userDirs).path()));
    {
        // The inner block closes the file, and so flushes it, before the printer looks up the
        // folder.
        QFile file(userDirs);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("XDG_DOCUMENTS_DIR=\"$HOME/Schoolwork\"\n");
    }
    const QString schoolwork = home_->path() + QStringLiteral("/Schoolwork");

    QtCertificatePrinter printer(clock_);
    const auto window = makeStandInCertificate();
    const PrintOutcome outcome = printer.printClientArea(*window);
    // Removed before the comparisons, because a failed one returns at once and the leftover file
    // would send the certificates of later tests to Schoolwork.
    QFile::remove(userDirs);

    QCOMPARE(outcome.kind, PrintOutcome::Kind::SavedAsPdf);
    QCOMPARE(outcome.detail,
             schoolwork + QStringLiteral("/Numbrook certificate 2026-12-22 14-05-09.pdf"));
    QVERIFY(pdfText(outcome.detail).contains(QStringLiteral("JANE DOE")));
    QVERIFY(!QFileInfo::exists(documents()));
    // init() clears only Documents, so this test removes the folder it caused.
    QDir(schoolwork).removeRecursively();
}

void CertificateFallbackTest::namesTheFileWithoutOverwritingEarlierOnes_data() {
    QTest::addColumn<QStringList>("earlier");
    QTest::addColumn<QString>("expected");

    const QString at140509 = QStringLiteral("Numbrook certificate 2026-12-22 14-05-09");
    QTest::newRow("first of that second") << QStringList{} << at140509 + ".pdf";
    // With the plain name taken the counter starts at 2, not 1; the next row has both names taken
    // and moves on to 3.
    QTest::newRow("second in the same second")
        << QStringList{at140509 + ".pdf"} << at140509 + " (2).pdf";
    QTest::newRow("third in the same second")
        << QStringList{at140509 + ".pdf", at140509 + " (2).pdf"} << at140509 + " (3).pdf";
    // Only the " (2)" file exists, so the plain name is still free and is expected: an existing
    // counter alone does not push the new file to a higher one.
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
        // Known bytes that are no PDF, so the loop at the end can tell an untouched file from one
        // that was written over.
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
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<PrintOutcome::NotSaved>("notSaved");
    QTest::addColumn<QString>("detail"); // {documents} stands for the folder

    QTest::newRow("documents folder cannot be made")
        << QStringLiteral("a file named Documents") << QSize(640, 456)
        << PrintOutcome::NotSaved::FolderNotMade << QStringLiteral("{documents}");
    // The detail names the PDF that could not be written, whereas the row above names the folder
    // that could not be made.
    QTest::newRow("the disk is full")
        << QStringLiteral("a file size limit") << QSize(640, 456)
        << PrintOutcome::NotSaved::FileNotWritten
        << QStringLiteral("{documents}/Numbrook certificate 2026-12-22 14-05-09.pdf");
    QTest::newRow("window without an area")
        << QString() << QSize(0, 0) << PrintOutcome::NotSaved::NothingToPrint << QString();
}

void CertificateFallbackTest::reportsWhyNothingWasSaved() {
    QFETCH(QString, obstacle);
    QFETCH(QSize, windowSize);
    QFETCH(PrintOutcome::NotSaved, notSaved);
    QFETCH(QString, detail);
    // Opening for writing creates an empty file where the folder should go. init() has just
    // cleared that name, so nothing is in the way.
    if (obstacle == QStringLiteral("a file named Documents")) {
        QFile blocker(documents());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QWidget window;
    window.setFixedSize(windowSize);

    QtCertificatePrinter printer(clock_);
    PrintOutcome outcome;
    {
        // The optional keeps the limit off for the other rows and lifts it at the closing brace,
        // before the results are compared.
        std::optional<FileSizeLimit> full;
        if (obstacle == QStringLiteral("a file size limit")) {
            // The folder is made before the limit starts, so that the failure can only come from
            // writing the file.
            QVERIFY(QDir().mkpath(documents()));
            // 512 bytes is less than a PDF of even this empty window needs, so the write breaks
            // off partway.
            full.emplace(512);
            QVERIFY(full->active());
        }
        outcome = printer.printClientArea(window);
    }

    QCOMPARE(outcome.kind, PrintOutcome::Kind::Failed);
    QCOMPARE(outcome.notSaved, notSaved);
    QCOMPARE(outcome.detail, QString(detail).replace(QStringLiteral("{documents}"), documents()));
    // No partial or temporary file may remain after a failure. In the row where Documents is
    // itself a file, the listing is empty in any case.
    QVERIFY(QDir(documents()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

QTEST_MAIN(CertificateFallbackTest)
#include "tst_certificatefallback.moc"
