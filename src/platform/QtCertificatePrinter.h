#pragma once

#include "platform/CertificatePrinter.h"

#include <QString>
#include <chrono>

class QPicture;
class QSize;

namespace numbrook {

class Clock;

// Prints on the system's default printer. When there is none, it refuses the job, or its print
// server does not answer within the deadline, the page is saved as a PDF in the user's
// documents folder instead: a certificate the pupil asked for is never dropped while the screen
// carries on as if it had been printed.
//
// Everything that talks to the print server (finding the printer, sending the job, reading its
// status) runs on a thread of its own. The window waits for it at most `printerDeadline`, with
// the wait cursor, still painting but taking no input; a server that never answers then holds
// that thread only, which is left to finish on its own. While it has not, later certificates go
// straight to a PDF.
class QtCertificatePrinter final : public CertificatePrinter {
public:
    static constexpr std::chrono::milliseconds kPrinterDeadline{5000};

    explicit QtCertificatePrinter(const Clock& clock,
                                  std::chrono::milliseconds printerDeadline = kPrinterDeadline);

    PrintOutcome printClientArea(QWidget& window) override;

    // Whether a print server asked earlier has still not answered.
    static bool earlierPrintUnanswered();

private:
    PrintOutcome saveAsPdf(const QPicture& page, const QSize& pageSize,
                           PrintOutcome::NotPrinted why) const;
    QString unusedPdfPath(const QString& folder) const;

    const Clock& clock_;
    std::chrono::milliseconds printerDeadline_;
};

} // namespace numbrook
