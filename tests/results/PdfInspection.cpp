#include "PdfInspection.h"

#include "CertificateStandIn.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdlib>

namespace numbrook::testing {

namespace {

QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

QString missingPdfTool() {
    for (const char* tool : {"pdftotext", "pdftoppm", "pdfinfo", "pdfimages"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool);
    }
    return {};
}

QString pdfText(const QString& pdfPath) {
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")}));
}

int pdfPageCount(const QString& pdfPath) {
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdfPath}));
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QSizeF pdfPageSize(const QString& pdfPath) {
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdfPath}));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                           QRegularExpression::MultilineOption)
            .match(info);
    return size.hasMatch() ? QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble())
                           : QSizeF();
}

QString pdfTitle(const QString& pdfPath) {
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdfPath}));
    const QRegularExpressionMatch title =
        QRegularExpression(QStringLiteral("^Title:\\s+(.*)$"), QRegularExpression::MultilineOption)
            .match(info);
    return title.hasMatch() ? title.captured(1).trimmed() : QString();
}

int pdfImageCount(const QString& pdfPath) {
    const QByteArray listing =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfPath}).trimmed();
    // A header of two lines, then one line per image.
    const qsizetype lines = listing.isEmpty() ? 0 : listing.count('\n') + 1;
    return lines < 2 ? -1 : int(lines - 2);
}

QImage pdfFirstPage(const QString& pdfPath, int dotsPerInch) {
    QTemporaryDir out;
    const QString stem = out.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
         QString::number(dotsPerInch), pdfPath, stem});
    return QImage(stem + QStringLiteral(".png"));
}

QRect inkedArea(const QImage& image) {
    const auto paper = [](QRgb pixel) {
        return qRed(pixel) > 230 && qGreen(pixel) > 230 && qBlue(pixel) > 230;
    };
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!paper(image.pixel(x, y)))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

void verifyCertificateFillsPage(const QString& pdfPath) {
    const QImage page = pdfFirstPage(pdfPath, 40);
    QVERIFY2(!page.isNull(), "pdftoppm gave no image");
    // The certificate's background covers its whole area; a printer without colour prints
    // it grey, so any ink counts.
    const QRect certificate = inkedArea(page);
    QVERIFY2(!certificate.isEmpty(), "the page is blank");

    const QString where = QStringLiteral("certificate at %1,%2 %3x%4 on a page of %5x%6")
                              .arg(certificate.x())
                              .arg(certificate.y())
                              .arg(certificate.width())
                              .arg(certificate.height())
                              .arg(page.width())
                              .arg(page.height());
    const QByteArray detail = where.toLocal8Bit();

    // Most of the width: all of it but the printable margins.
    QVERIFY2(certificate.width() >= 0.85 * page.width(), detail.constData());
    // The window's proportions, to within the rendering's rounding.
    const double windowShape = double(kStandInWidth) / kStandInHeight;
    const double printedShape = double(certificate.width()) / certificate.height();
    QVERIFY2(std::abs(printedShape / windowShape - 1.0) < 0.03, detail.constData());
    // Centred both ways.
    const int leftGap = certificate.left();
    const int rightGap = page.width() - 1 - certificate.right();
    const int topGap = certificate.top();
    const int bottomGap = page.height() - 1 - certificate.bottom();
    QVERIFY2(std::abs(leftGap - rightGap) <= 0.02 * page.width(), detail.constData());
    QVERIFY2(std::abs(topGap - bottomGap) <= 0.02 * page.height(), detail.constData());
}

} // namespace numbrook::testing
