#pragma once

#include "engine/ProblemBoxes.h"
#include "platform/HistoryAccess.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace numbrook {

// Opens the progress window over the history (the class server when one is set, else this
// computer's file), or raises it, reading it again, when it is open. Returns at once: the
// window reads on a thread of its own. `problem` says in words what went wrong with the
// history, if anything ("" when nothing did). `practise` gets the chosen pupil's boxes, to
// practise what is due.
void showProgressWindow(std::shared_ptr<const HistoryAccess> history, const QString& problem,
                        std::function<void(QList<ProblemBox>)> practise);
// The same over a copy of the history database open under `connectionName`.
void showProgressWindow(const QString& connectionName, const QString& problem,
                        std::function<void(QList<ProblemBox>)> practise);
// The same, with the name of the pupil chosen when the practice was asked for ("" for all
// pupils or the sessions without a name), for the practice's record.
void showProgressWindow(std::shared_ptr<const HistoryAccess> history, const QString& problem,
                        std::function<void(QList<ProblemBox>, QString pupil)> practise);

void showProgressWindow(const QString& connectionName, const QString& problem,
                        std::function<void(QList<ProblemBox>, QString pupil)> practise);

class HistoryEraser;
// Who removes records for the progress window's "Forget this pupil" and "Delete the whole
// history" from now on; without one the window offers neither.
void setProgressEraser(std::shared_ptr<HistoryEraser> eraser);

class ProgressWindow;
// The open progress window, or null.
ProgressWindow* progressWindow();
// Closes the progress window if it is open, as ending the program does.
void closeProgressWindow();

} // namespace numbrook
