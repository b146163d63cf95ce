#include "progress/ProgressEntry.h"

#include "progress/ProgressWindow.h"

#include <QPointer>
#include <QSqlDatabase>

namespace numbrook {

namespace {

QPointer<ProgressWindow>& openWindow() {
    static QPointer<ProgressWindow> window;
    return window;
}

} // namespace

void showProgressWindow(const QString& connectionName, const QString& problem,
                        std::function<void(QList<MissedProblem>)> practise) {
    QPointer<ProgressWindow>& window = openWindow();
    if (!window) {
        window =
            new ProgressWindow(QSqlDatabase::database(connectionName, false), std::move(practise));
        window->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        window->setPractise(std::move(practise));
        window->reload();
    }
    window->setHistoryProblem(problem);
    window->show();
    window->raise();
    window->activateWindow();
}

void showProgressWindow(const QString& connectionName, const QString& problem,
                        std::function<void(QList<MissedProblem>, QString pupil)> practise) {
    // The window asks for a practice from its own button, so it is the open one, and its
    // chooser still shows the pupil whose problems it hands over.
    showProgressWindow(
        connectionName, problem, [practise = std::move(practise)](QList<MissedProblem> missed) {
            const ProgressWindow* window = progressWindow();
            practise(std::move(missed), window ? window->chosenPupilName() : QString());
        });
}

ProgressWindow* progressWindow() {
    return openWindow().data();
}

void closeProgressWindow() {
    if (ProgressWindow* window = openWindow().data()) {
        openWindow().clear();
        delete window;
    }
}

} // namespace numbrook
