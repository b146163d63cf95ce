#pragma once

#include "engine/SessionRecord.h"

#include <QList>
#include <QString>
#include <functional>

namespace numbrook {

// Opens the progress window over the history database open under `connectionName`, or raises
// it when it is open. `problem` says in words what went wrong with the history, if anything
// ("" when nothing did). `practise` gets the chosen pupil's most-missed problems.
void showProgressWindow(const QString& connectionName, const QString& problem,
                        std::function<void(QList<MissedProblem>)> practise);
// The same, with the name of the pupil chosen when the practice was asked for ("" for all
// pupils or the sessions without a name), for the practice's record.
void showProgressWindow(const QString& connectionName, const QString& problem,
                        std::function<void(QList<MissedProblem>, QString pupil)> practise);

class ProgressWindow;
// The open progress window, or null.
ProgressWindow* progressWindow();
// Closes the progress window if it is open, as ending the program does.
void closeProgressWindow();

} // namespace numbrook
