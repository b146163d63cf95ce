#pragma once

#include "platform/CertificatePrinter.h"

#include <QString>

class QPicture;
class QSize;

namespace numbrook {

class Clock;

// Prints on the system's default printer. When there is none, or it refuses the job, the page
// is saved as a PDF in the user's documents folder instead: a certificate the pupil asked for
// is never dropped while the screen carries on as if it had been printed. The outcome's detail
// names the printer, the PDF's path or what went wrong.
class QtCertificatePrinter final : public CertificatePrinter {
public:
    explicit QtCertificatePrinter(const Clock& clock);

    PrintOutcome printClientArea(QWidget& window) override;

private:
    PrintOutcome saveAsPdf(const QPicture& page, const QSize& pageSize) const;
    QString unusedPdfPath(const QString& folder) const;

    const Clock& clock_;
};

} // namespace numbrook
