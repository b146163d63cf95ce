#pragma once

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>

namespace numbrook::testing {

// Reads printed PDFs back through poppler's command-line tools.

// The first of the tools used here that is not installed, or an empty text.
QString missingPdfTool();

QString pdfText(const QString& pdfPath);
int pdfPageCount(const QString& pdfPath);   // -1 when the file cannot be read
QSizeF pdfPageSize(const QString& pdfPath); // of the first page, in points; empty when unread
QString pdfTitle(const QString& pdfPath);
int pdfImageCount(const QString& pdfPath); // -1 when the file cannot be read
QImage pdfFirstPage(const QString& pdfPath, int dotsPerInch);

// The smallest rectangle holding every pixel that is not paper white; empty on a blank page.
QRect inkedArea(const QImage& image);

// Checks, with QTest's macros, that the stand-in certificate fills the page's width with its
// proportions kept and sits in the middle. Call QTest::currentTestFailed() afterwards.
void verifyCertificateFillsPage(const QString& pdfPath);

} // namespace numbrook::testing
