#include "RealProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace numbrook::testing {

namespace {

// A hard link where the build folder allows it, else a copy: the program finds its folder, and
// what lies beside it, through the file it was started from.
bool linkOrCopy(const QString& from, const QString& to) {
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ||
           QFile::copy(from, to);
}

} // namespace

RealProgram::RealProgram() : folder_(QDir::current().filePath(QStringLiteral("program-XXXXXX"))) {
    const QString built = qEnvironmentVariable("NUMBROOK_PROGRAM");
    if (built.isEmpty() || !QFileInfo(built).isExecutable()) {
        problem_ = QStringLiteral("NUMBROOK_PROGRAM does not name the built program");
        return;
    }
    QDir(folder_.path()).mkdir(QStringLiteral("home"));
    program_ = QDir(folder_.path()).filePath(QStringLiteral("numbrook"));
    if (!linkOrCopy(built, program_))
        problem_ = QStringLiteral("cannot put the program into ") + folder_.path();

    environment_ = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE"})
        environment_.remove(QString::fromLatin1(name));
    environment_.insert(QStringLiteral("HOME"),
                        QDir(folder_.path()).filePath(QStringLiteral("home")));
    environment_.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    process_.setProcessChannelMode(QProcess::SeparateChannels);
}

RealProgram::~RealProgram() {
    if (isRunning()) {
        // Until it has gone, its windows (and the keyboard, where one has it) stay on the
        // display the next program of the test starts on.
        process_.kill();
        process_.waitForFinished(30000);
    }
}

QString RealProgram::placeHistoryModule(const QString& module) {
    if (!linkOrCopy(module, QDir(folder_.path()).filePath(QStringLiteral("numbrook-history.so"))))
        return QStringLiteral("cannot put the history module into ") + folder_.path();
    return {};
}

void RealProgram::writeSettings(const QByteArray& bytes) {
    QFile file(QDir(folder_.path()).filePath(QStringLiteral("ini")));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void RealProgram::start(const QStringList& arguments) {
    process_.setProcessEnvironment(environment_);
    process_.setWorkingDirectory(folder_.path());
    process_.start(program_, arguments);
    process_.waitForStarted(5000);
}

} // namespace numbrook::testing
