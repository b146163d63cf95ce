#pragma once

#include <QString>

class QWidget;

namespace numbrook {

struct PrintOutcome {
    enum class Kind {
        Printed,    // sent to the default printer
        SavedAsPdf, // no printer, or printing failed: the page went to a PDF file instead
        Failed,     // neither worked; detail says why
    };
    Kind kind = Kind::Failed;
    QString detail; // the PDF's path for SavedAsPdf, the reason for Failed
};

// Prints the client area of a window, as it is shown at that moment, as one page.
class CertificatePrinter {
public:
    virtual ~CertificatePrinter() = default;
    virtual PrintOutcome printClientArea(QWidget& window) = 0;
};

} // namespace numbrook
