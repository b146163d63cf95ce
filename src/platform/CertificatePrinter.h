#pragma once

#include <QString>

class QWidget;

namespace numbrook {

struct PrintOutcome {
    enum class Kind {
        Printed,    // sent to the default printer
        SavedAsPdf, // not printed (see notPrinted): the page went to a PDF file instead
        Failed,     // neither printed nor saved (see notSaved); nothing was written
    };
    // Why the page did not reach a printer.
    enum class NotPrinted {
        NoPrinter, // there is no default printer
        NoAnswer,  // the print server did not answer in time
        Refused,   // the printer or its server turned the job down
    };
    // Why the PDF could not be saved either.
    enum class NotSaved {
        NoFolder,       // the user has no home folder to save it in
        FolderNotMade,  // detail: the documents folder that could not be created
        FileNotWritten, // detail: the file that could not be written
        NothingToPrint, // the window has no area
    };

    Kind kind = Kind::Failed;
    QString detail; // the printer's name, the PDF's path, or the folder or file that failed
    NotPrinted notPrinted = NotPrinted::NoPrinter;
    NotSaved notSaved = NotSaved::NothingToPrint;
};

// Prints the client area of a window, as it is shown at that moment, as one page.
class CertificatePrinter {
public:
    virtual ~CertificatePrinter() = default;
    virtual PrintOutcome printClientArea(QWidget& window) = 0;
};

} // namespace numbrook
