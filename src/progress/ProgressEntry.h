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

class ProgressWindow;
// The open progress window, or null.
ProgressWindow* progressWindow();
// Closes the progress window if it is open, as ending the program does.
void closeProgressWindow();

} // namespace numbrook
