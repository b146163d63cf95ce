#include "platform/QtCertificatePrinter.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>

#ifdef NUMBROOK_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace numbrook {

namespace {

const QString kDocumentName = QStringLiteral("Numbrook certificate");

// Draws the recorded window as large as the printable area allows, proportions kept, centred.
bool playOnto(QPrinter& printer, const QPicture& page, const QSize& pageSize) {
    // The certificate is wider than tall: turn the sheet to match, so it fills the page.
    printer.setPageOrientation(pageSize.width() > pageSize.height() ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;

    // The painter's origin is the top left of the printable area, in printer dots.
    const qreal fit = std::min(qreal(printer.width()) / pageSize.width(),
                               qreal(printer.height()) / pageSize.height());
    painter.translate((printer.width() - fit * pageSize.width()) / 2,
                      (printer.height() - fit * pageSize.height()) / 2);

    // Playing a picture already scales it from screen dots to the device's (a factor of 12.5
    // on a 1200 dpi printer); undo that so the picture ends up exactly `fit` times the window.
    const qreal playbackX = qreal(printer.logicalDpiX()) / page.logicalDpiX();
    const qreal playbackY = qreal(printer.logicalDpiY()) / page.logicalDpiY();
    painter.scale(fit / playbackX, fit / playbackY);
    painter.drawPicture(0, 0, page);

    return painter.end() && printer.printerState() != QPrinter::Error;
}

// Qt hands the finished page to CUPS but ignores CUPS' answer, so a queue that refuses the
// job would look printed. CUPS keeps the status of the last request per thread, and the job
// was sent from this thread a moment ago.
// The library is the one Qt's print support has already loaded to send the job; it is looked up
// here rather than linked, so that starting the program does not pay for loading it.
bool printServerRefusedTheJob() {
#ifdef NUMBROOK_HAVE_CUPS
    static QLibrary cups(QStringLiteral("cups"), 2);
    using LastError = ipp_status_t (*)();
    const auto lastError = reinterpret_cast<LastError>(cups.resolve("cupsLastError"));
    return lastError && lastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
#else
    return false;
#endif
}

} // namespace

QtCertificatePrinter::QtCertificatePrinter(const Clock& clock) : clock_(clock) {}

PrintOutcome QtCertificatePrinter::printClientArea(QWidget& window) {
    // A picture keeps the labels as text, so the page prints as sharp vector text; rendering
    // the widget straight onto a printer would send one large bitmap.
    const QSize pageSize = window.size();
    if (pageSize.isEmpty())
        return {PrintOutcome::Kind::Failed, QStringLiteral("The window has no area to print.")};
    QPicture page;
    window.render(&page);

    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (!defaultPrinter.isNull()) {
        QPrinter printer(defaultPrinter, QPrinter::HighResolution);
        printer.setDocName(kDocumentName);
        if (playOnto(printer, page, pageSize) && !printServerRefusedTheJob())
            return {PrintOutcome::Kind::Printed, defaultPrinter.printerName()};
    }
    return saveAsPdf(page, pageSize);
}

PrintOutcome QtCertificatePrinter::saveAsPdf(const QPicture& page, const QSize& pageSize) const {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        return {PrintOutcome::Kind::Failed,
                QStringLiteral("Not printed, and there is no documents folder.")};
    if (!QDir().mkpath(folder))
        return {PrintOutcome::Kind::Failed,
                QStringLiteral("Not printed, and the folder %1 cannot be created.")
                    .arg(QDir::toNativeSeparators(folder))};

    const QString path = unusedPdfPath(folder);
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    pdf.setDocName(kDocumentName);
    if (!playOnto(pdf, page, pageSize) || !QFileInfo(path).isFile())
        return {PrintOutcome::Kind::Failed, QStringLiteral("Not printed, and %1 cannot be written.")
                                                .arg(QDir::toNativeSeparators(path))};
    return {PrintOutcome::Kind::SavedAsPdf, path};
}

// Earlier certificates stay untouched: a name already taken gets " (2)", " (3)" and so on.
QString QtCertificatePrinter::unusedPdfPath(const QString& folder) const {
    const QDir dir(folder);
    const QString stem =
        QStringLiteral("%1 %2 %3")
            .arg(kDocumentName, clock_.today().toString(QStringLiteral("yyyy-MM-dd")),
                 clock_.timeOfDay().toString(QStringLiteral("HH-mm-ss")));
    QString path = dir.filePath(stem + QStringLiteral(".pdf"));
    for (int copy = 2; QFileInfo::exists(path); ++copy)
        path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(stem).arg(copy));
    return path;
}

} // namespace numbrook
