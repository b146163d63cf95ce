#pragma once

#include <QProcess>
#include <QTemporaryDir>

namespace numbrook::testing {

// The built numbrook, as a pupil runs it: its own process, from a folder of its own (where it
// keeps its settings file), with a home of its own and without sound hardware. The path of the
// built program comes from NUMBROOK_PROGRAM.
class RealProgram {
public:
    RealProgram();
    ~RealProgram();
    RealProgram(const RealProgram&) = delete;
    RealProgram& operator=(const RealProgram&) = delete;

    // Empty when the program could be put in place, else why not.
    QString problem() const { return problem_; }

    // The history module at `module` beside the program, where it looks for it: empty when it
    // is in place, else why not.
    QString placeHistoryModule(const QString& module);

    // The settings file beside the program ("smallest,largest,count" and CR LF).
    void writeSettings(const QByteArray& bytes);

    // The environment the program starts with: the test's own, less every variable that
    // chooses a window system; QT_QPA_PLATFORM is set by the test for itself.
    QProcessEnvironment& environment() { return environment_; }

    void start(const QStringList& arguments = {});
    qint64 pid() const { return process_.processId(); }
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    QProcess& process() { return process_; }
    // Where the program lies and runs.
    QString folder() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QString program_;
    QString problem_;
    QProcessEnvironment environment_;
    QProcess process_;
};

} // namespace numbrook::testing
