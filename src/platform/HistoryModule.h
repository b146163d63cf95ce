#pragma once

#include "engine/ProblemBoxes.h"
#include "platform/HistoryRecorder.h"

#include <QList>
#include <QString>
#include <chrono>
#include <functional>

namespace numbrook {

// What the history module offers. The module (its own shared library, with Qt SQL and Qt
// Charts) is loaded only after the first frame, so that none of it is in the start-up's way.
class HistoryModule {
public:
    virtual ~HistoryModule() = default;

    // Writes off the GUI thread, into the local file and, when one is set, the class server.
    virtual HistoryRecorder& recorder() = 0;
    // Starts the writing threads: the side file of an earlier run is merged into the local file
    // and the sessions waiting in its outbox are sent, without waiting for a new session. The
    // program calls it once the module is loaded; the command line does not.
    virtual void startWriting() {}
    // At program end: spends at most `localLimit` finishing the local writes (what is left of
    // them goes to the side file beside the history) and at most `serverLimit` sending to the
    // class server (what is left stays in the outbox). False when a writing thread is still
    // inside a stalled call, left to the end of the process.
    virtual bool finishWrites(std::chrono::milliseconds localLimit,
                              std::chrono::milliseconds serverLimit) = 0;

    // Opens the progress window, or raises it when it is open. `practise` is called with the
    // chosen pupil's boxes and name ("" for the sessions without a name) when the pupil asks to
    // practise the problems due.
    virtual void
    openProgressWindow(std::function<void(QList<ProblemBox> boxes, QString pupil)> practise) = 0;

    // Writes every kept session as CSV to `path`, a line per card or, `perSession`, a line per
    // session. Returns "" on success, else one line saying what went wrong.
    virtual QString exportCsv(const QString& path, bool perSession) = 0;

    struct Forgetting {
        bool done = false; // this computer's part was done
        QString line;      // what was done, or why not, in one line
    };
    // Forgets the pupil whose name has pupilKey(name): here, and on the class server where its
    // role may delete. Waits for the history: never on the GUI thread.
    virtual Forgetting forgetPupil(const QString& name) = 0;

    // Writes the class report (a PDF) to `path`, of every pupil or of the one named `pupil`.
    // Needs a QGuiApplication. Returns "" on success, else one line saying what went wrong.
    virtual QString writeReport(const QString& path, const QString& pupil) = 0;
};

} // namespace numbrook

// The module's one exported symbol.
extern "C" numbrook::HistoryModule* numbrook_history_module();
