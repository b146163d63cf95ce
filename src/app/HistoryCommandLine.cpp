#include "app/HistoryCommandLine.h"

#include "app/HistoryLoader.h"

#include <QApplication>
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace numbrook {

namespace {

int fail(const QString& line) {
    std::fprintf(stderr, "numbrook: %s\n", line.toLocal8Bit().constData());
    return 1;
}

} // namespace

namespace {

// `numbrook --report FILE.pdf [--pupil NAME]`: drawing a PDF needs Qt's fonts and painting,
// never a display, so Qt's offscreen platform is chosen before the application starts.
int runReport(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Numbrook"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrel Software"));
    const bool onePupil = argc == 5 && std::strcmp(argv[3], "--pupil") == 0;
    if (!(argc == 3 || onePupil) || std::strcmp(argv[1], "--report") != 0)
        return fail(QStringLiteral("usage: numbrook --report FILE.pdf [--pupil NAME]"));
    const QString path = QString::fromLocal8Bit(argv[2]);
    const QString pupil = onePupil ? QString::fromLocal8Bit(argv[4]) : QString();
    const LoadedHistoryModule loaded = loadHistoryModule(historyModuleCandidates());
    if (!loaded.module)
        return fail(loaded.problem);
    const QString problem = loaded.module->writeReport(path, pupil);
    loaded.module->finishWrites(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
    return problem.isEmpty() ? 0 : fail(problem);
}

} // namespace

std::optional<int> runHistoryCommandLine(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--report") == 0)
            return runReport(argc, argv);
    const char* command = nullptr;
    int at = -1;
    for (int i = 1; i < argc; ++i)
        for (const char* known : {"--export-history", "--forget-pupil"})
            if (std::strcmp(argv[i], known) == 0) {
                command = known;
                at = i;
            }
    if (at < 0)
        return std::nullopt;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Numbrook"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrel Software"));
    const bool forgetting = std::strcmp(command, "--forget-pupil") == 0;
    const bool perSession = !forgetting && argc == 4 && std::strcmp(argv[3], "--per-session") == 0;
    if (argc != (perSession ? 4 : 3) || at != 1)
        return fail(forgetting ? QStringLiteral("usage: numbrook --forget-pupil NAME")
                               : QStringLiteral("usage: numbrook --export-history FILE.csv"
                                                " [--per-session]"));
    const QString argument = QString::fromLocal8Bit(argv[2]);
    const LoadedHistoryModule loaded = loadHistoryModule(historyModuleCandidates());
    if (!loaded.module)
        return fail(loaded.problem);
    if (forgetting) {
        const HistoryModule::Forgetting forgotten = loaded.module->forgetPupil(argument);
        // Nothing is left to write but what the writer may still hold from a side file.
        loaded.module->finishWrites(std::chrono::milliseconds(1000), std::chrono::milliseconds(0));
        const QString line = forgotten.line.split(QLatin1Char('\n')).constFirst();
        if (!forgotten.done)
            return fail(line);
        std::printf("%s\n", line.toLocal8Bit().constData());
        return 0;
    }
    const QString problem = loaded.module->exportCsv(argument, perSession);
    loaded.module->finishWrites(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
    return problem.isEmpty() ? 0 : fail(problem);
}

} // namespace numbrook
