#include "progress/ProgressEntry.h"

#include "progress/ProgressWindow.h"

#include <QPointer>

namespace numbrook {

namespace {

QPointer<ProgressWindow>& openWindow() {
    static QPointer<ProgressWindow> window;
    return window;
}

std::shared_ptr<HistoryEraser>& eraserForWindows() {
    static std::shared_ptr<HistoryEraser> eraser;
    return eraser;
}

void showWindow(ProgressSource source, const QString& problem,
                std::function<void(QList<ProblemBox>)> practise) {
    QPointer<ProgressWindow>& window = openWindow();
    if (!window) {
        window = new ProgressWindow(std::move(source), std::move(practise));
        window->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        window->setPractise(std::move(practise));
        window->reload();
    }
    window->setEraser(eraserForWindows());
    window->setHistoryProblem(problem);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void showProgressWindow(std::shared_ptr<const HistoryAccess> history, const QString& problem,
                        std::function<void(QList<ProblemBox>)> practise) {
    showWindow(ProgressSource::of(std::move(history)), problem, std::move(practise));
}

void showProgressWindow(const QString& connectionName, const QString& problem,
                        std::function<void(QList<ProblemBox>)> practise) {
    showWindow(ProgressSource::copyOf(connectionName), problem, std::move(practise));
}

namespace {

// The window asks for a practice from its own button, so it is the open one, and its chooser
// still shows the pupil whose problems it hands over.
std::function<void(QList<ProblemBox>)>
withChosenPupil(std::function<void(QList<ProblemBox>, QString pupil)> practise) {
    return [practise = std::move(practise)](QList<ProblemBox> boxes) {
        const ProgressWindow* window = progressWindow();
        practise(std::move(boxes), window ? window->chosenPupilName() : QString());
    };
}

} // namespace

void showProgressWindow(std::shared_ptr<const HistoryAccess> history, const QString& problem,
                        std::function<void(QList<ProblemBox>, QString pupil)> practise) {
    showProgressWindow(std::move(history), problem, withChosenPupil(std::move(practise)));
}

void showProgressWindow(const QString& connectionName, const QString& problem,
                        std::function<void(QList<ProblemBox>, QString pupil)> practise) {
    showProgressWindow(connectionName, problem, withChosenPupil(std::move(practise)));
}

void setProgressEraser(std::shared_ptr<HistoryEraser> eraser) {
    eraserForWindows() = std::move(eraser);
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
