#pragma once

#include "platform/CertificatePrinter.h"

#include <QImage>
#include <QMap>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

namespace numbrook::testing {

// What the window showed at the moment it was printed.
struct PrintedPage {
    // objectName → text of every shown descendant with a "text" property (labels, buttons,
    // 3-D panels); widgets without an objectName are left out.
    QMap<QString, QString> texts;
    QSet<QString> shown;  // objectNames of descendants that are visible within the window
    QSet<QString> hidden; // objectNames of descendants that are not
    QImage image;         // the window's client area
};

// Records each page instead of printing it and answers with a scripted outcome, so tests can
// also drive the screens' handling of a page saved as PDF or a failed print.
class RecordingPrinter final : public CertificatePrinter {
public:
    PrintOutcome printClientArea(QWidget& window) override;

    PrintOutcome outcome{PrintOutcome::Kind::Printed, {}};
    std::vector<PrintedPage> pages;
    std::function<void(const PrintedPage&)> onPrint; // runs while the page is being printed
};

} // namespace numbrook::testing
