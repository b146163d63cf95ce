#include "platform/QtCertificatePrinter.h"

#include "platform/CertificateFolder.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#ifdef NUMBROOK_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace numbrook {

namespace {

const QString kDocumentName = QStringLiteral("Numbrook certificate");

// The resolution QPrinter::HighResolution gives a PDF, so a saved certificate matches a
// printed one dot for dot.
constexpr int kPdfResolution = 1200;

// How often the waiting window looks for the print thread's answer.
constexpr std::chrono::milliseconds kAnswerPoll{10};

// Print threads whose print server has not answered yet, across the whole program: the server
// is the same for all of them.
std::atomic<int> unansweredPrints{0};

// The screen's dots per inch, read where the picture was recorded: on the print thread the
// screen belongs to another thread.
struct PictureDpi {
    int x;
    int y;
};

// Draws the recorded window as large as the printable area allows, proportions kept, centred.
bool paintPage(QPagedPaintDevice& device, const QPicture& page, const QSize& pageSize,
               PictureDpi pictureDpi) {
    // The certificate is wider than tall: turn the sheet to match, so it fills the page.
    device.setPageOrientation(pageSize.width() > pageSize.height() ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&device))
        return false;

    // The painter's origin is the top left of the printable area, in device dots.
    const qreal fit = std::min(qreal(device.width()) / pageSize.width(),
                               qreal(device.height()) / pageSize.height());
    painter.translate((device.width() - fit * pageSize.width()) / 2,
                      (device.height() - fit * pageSize.height()) / 2);

    // Playing a picture already scales it from screen dots to the device's (a factor of 12.5
    // on a 1200 dpi printer); undo that so the picture ends up exactly `fit` times the window.
    const qreal playbackX = qreal(device.logicalDpiX()) / pictureDpi.x;
    const qreal playbackY = qreal(device.logicalDpiY()) / pictureDpi.y;
    painter.scale(fit / playbackX, fit / playbackY);
    painter.drawPicture(0, 0, page);

    return painter.end();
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

// One certificate on its way to the default printer. The print thread and the waiting window
// share it; it lives as long as either holds it, so a thread that answers after the window
// gave up writes only into it.
class PrintErrand {
public:
    enum class Answer { Printed, NoPrinter, Refused };
    struct Reply {
        Answer answer;
        QString printerName;
    };

    PrintErrand(const QPicture& page, const QSize& pageSize, PictureDpi pictureDpi)
        : pageSize_(pageSize), pictureDpi_(pictureDpi) {
        // Playing a picture moves its read position, so this thread gets data of its own
        // rather than a share of the window's copy.
        page_.setData(page.data(), page.size());
    }

    // On the print thread. The answer comes after the printer objects are gone, so that once
    // the window has it, nothing of Qt's printing is still in use here.
    void run() {
        if (const std::optional<Reply> reply = print())
            answer(*reply);
    }

    std::optional<Reply> reply() const {
        const std::lock_guard lock(mutex_);
        return reply_;
    }

    void giveUp() { givenUp_ = true; }

private:
    std::optional<Reply> print() {
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (defaultPrinter.isNull())
            return Reply{Answer::NoPrinter, {}};
        QPrinter printer(defaultPrinter, QPrinter::HighResolution);
        printer.setDocName(kDocumentName);
        // The pupil was told the printer did not answer and has the PDF: a page coming out of
        // the printer minutes later would only puzzle them.
        if (givenUp_)
            return std::nullopt;
        const bool sent = paintPage(printer, page_, pageSize_, pictureDpi_) &&
                          printer.printerState() != QPrinter::Error && !printServerRefusedTheJob();
        return Reply{sent ? Answer::Printed : Answer::Refused, defaultPrinter.printerName()};
    }

    void answer(Reply reply) {
        const std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }

    QPicture page_;
    const QSize pageSize_;
    const PictureDpi pictureDpi_;
    std::atomic<bool> givenUp_{false};
    mutable std::mutex mutex_;
    std::optional<Reply> reply_;
};

bool startPrintThread(const std::shared_ptr<PrintErrand>& errand) {
    ++unansweredPrints;
    try {
        std::thread([errand = errand]() mutable {
            errand->run();
            // This thread's share of the errand goes before the count says it is done, so that
            // nothing is left running here once it says so.
            errand.reset();
            --unansweredPrints;
        }).detach();
        return true;
    } catch (const std::system_error&) {
        --unansweredPrints;
        return false;
    }
}

// While the window waits for the printer it keeps painting, shows the wait cursor and lets no
// click, key or close through: the screen is in the middle of its PRINT handler, and whatever
// the pupil does now is dropped rather than acted on later.
class InputHold final : public QObject {
public:
    InputHold() {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputHold() override {
        QCoreApplication::instance()->removeEventFilter(this);
        QGuiApplication::restoreOverrideCursor();
    }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Close:
            // Ignored, so the window stays open.
            event->ignore();
            return true;
        case QEvent::ShortcutOverride:
            // Accepted: the key is not a shortcut, and its key press is dropped below.
            event->accept();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
        }
    }
};

std::optional<PrintErrand::Reply> awaitReply(const PrintErrand& errand,
                                             std::chrono::milliseconds deadline) {
    const QDeadlineTimer until(deadline);
    const InputHold hold;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kAnswerPoll);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (errand.reply() || until.hasExpired())
            loop.quit();
    });
    poll.start();
    loop.exec();
    return errand.reply();
}

} // namespace

QtCertificatePrinter::QtCertificatePrinter(const Clock& clock,
                                           std::chrono::milliseconds printerDeadline)
    : clock_(clock), printerDeadline_(printerDeadline) {}

bool QtCertificatePrinter::earlierPrintUnanswered() {
    return unansweredPrints > 0;
}

PrintOutcome QtCertificatePrinter::printClientArea(QWidget& window) {
    // A picture keeps the labels as text, so the page prints as sharp vector text; rendering
    // the widget straight onto a printer would send one large bitmap.
    const QSize pageSize = window.size();
    if (pageSize.isEmpty()) {
        PrintOutcome nothing;
        nothing.notSaved = PrintOutcome::NotSaved::NothingToPrint;
        return nothing;
    }
    QPicture page;
    window.render(&page);
    const PictureDpi pictureDpi{page.logicalDpiX(), page.logicalDpiY()};

    // A server that still owes an earlier answer would only hold this page up as well.
    PrintOutcome::NotPrinted why = PrintOutcome::NotPrinted::NoAnswer;
    if (!earlierPrintUnanswered()) {
        const auto errand = std::make_shared<PrintErrand>(page, pageSize, pictureDpi);
        if (!startPrintThread(errand)) {
            why = PrintOutcome::NotPrinted::NoPrinter;
        } else if (const auto reply = awaitReply(*errand, printerDeadline_)) {
            switch (reply->answer) {
            case PrintErrand::Answer::Printed:
                return {PrintOutcome::Kind::Printed, reply->printerName};
            case PrintErrand::Answer::NoPrinter:
                why = PrintOutcome::NotPrinted::NoPrinter;
                break;
            case PrintErrand::Answer::Refused:
                why = PrintOutcome::NotPrinted::Refused;
                break;
            }
        } else {
            errand->giveUp();
        }
    }
    return saveAsPdf(page, pageSize, why);
}

// Writes the PDF itself, without a QPrinter: building one asks the print server for the
// default printer, the very server that may just have failed to answer.
PrintOutcome QtCertificatePrinter::saveAsPdf(const QPicture& page, const QSize& pageSize,
                                             PrintOutcome::NotPrinted why) const {
    PrintOutcome outcome;
    outcome.notPrinted = why;
    const QString folder = certificateFolder();
    if (folder.isEmpty()) {
        outcome.notSaved = PrintOutcome::NotSaved::NoFolder;
        return outcome;
    }
    if (!QDir().mkpath(folder)) {
        outcome.detail = QDir::toNativeSeparators(folder);
        outcome.notSaved = PrintOutcome::NotSaved::FolderNotMade;
        return outcome;
    }

    const QString path = unusedPdfPath(folder);
    // Written under a temporary name and renamed when complete, so that no half-written
    // certificate is left behind.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QPdfWriter pdf(&file);
        pdf.setResolution(kPdfResolution);
        pdf.setTitle(kDocumentName);
        written = paintPage(pdf, page, pageSize, {page.logicalDpiX(), page.logicalDpiY()});
    }
    // QSaveFile::commit() overlooks a failure to write out its buffer (a full disk), so the
    // buffer is written out first and the file given up when that fails.
    if (written && !file.flush())
        written = false;
    if (!written)
        file.cancelWriting();
    if (!written || !file.commit()) {
        outcome.detail = QDir::toNativeSeparators(path);
        outcome.notSaved = PrintOutcome::NotSaved::FileNotWritten;
        return outcome;
    }
    outcome.kind = PrintOutcome::Kind::SavedAsPdf;
    outcome.detail = path;
    return outcome;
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
