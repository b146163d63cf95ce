#include "RecordingPrinter.h"

#include <QWidget>

namespace numbrook::testing {

PrintOutcome RecordingPrinter::printClientArea(QWidget& window) {
    PrintedPage page;
    const QList<QWidget*> descendants = window.findChildren<QWidget*>();
    for (const QWidget* widget : descendants) {
        const QString name = widget->objectName();
        if (name.isEmpty())
            continue;
        // Visible within the window, so the answer does not depend on whether the test showed
        // the window itself.
        const bool visible = widget->isVisibleTo(&window);
        (visible ? page.shown : page.hidden).insert(name);
        if (visible && widget->metaObject()->indexOfProperty("text") >= 0)
            page.texts.insert(name, widget->property("text").toString());
    }
    page.image = window.grab().toImage();

    pages.push_back(page);
    if (onPrint)
        onPrint(pages.back());
    return outcome;
}

} // namespace numbrook::testing
