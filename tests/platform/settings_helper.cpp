// Loads or saves the settings in a process of its own, for tests that need one: to run as
// another user, to die part way through a save, or to be killed should it wait for good.
//
//   settings_helper path DIR             prints where saves go for a program in DIR
//   settings_helper load DIR             prints "smallest,largest,count" as a session uses them
//   settings_helper save DIR S L C       prints "saved" or "failed: <why>"
//   settings_helper die-saving DIR S L C is killed by its first write to the file
#include "engine/NumberText.h"
#include "engine/SessionSettingsStore.h"
#include "platform/SettingsFile.h"

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using namespace numbrook;

namespace {

int usage() {
    std::fputs(
        "usage: settings_helper path DIR | load DIR | save DIR S L C | die-saving DIR S L C\n",
        stderr);
    return 64;
}

int save(const QStringList& args) {
    if (args.size() != 6)
        return usage();
    SettingsFile file(args[2]);
    const WriteResult result =
        SaveSessionSettings(file, args[3].toDouble(), args[4].toDouble(), args[5].toDouble());
    if (!result.ok) {
        std::printf("failed: %s\n", qPrintable(result.error));
        return 1;
    }
    std::puts("saved");
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // As the program names itself, so the user's copy lies where the program keeps it.
    QCoreApplication::setApplicationName(QStringLiteral("Numbrook"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrel Software"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return usage();

    if (args[1] == QLatin1String("path") && args.size() == 3) {
        std::printf("%s\n", qPrintable(SettingsFile(args[2]).path()));
        return 0;
    }
    if (args[1] == QLatin1String("load") && args.size() == 3) {
        SettingsFile file(args[2]);
        const SessionSettings used = LoadSessionSettings(file);
        std::printf("%s,%s,%s\n", qPrintable(plainDecimal(used.smallest)),
                    qPrintable(plainDecimal(used.largest)), qPrintable(plainDecimal(used.count)));
        return 0;
    }
    if (args[1] == QLatin1String("save"))
        return save(args);
    if (args[1] == QLatin1String("die-saving")) {
        // No file may grow, and growing one kills the process, as a kill would at that moment.
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        rlimit size{};
        getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &size);
        std::signal(SIGXFSZ, SIG_DFL);
        save(args);
        return 3; // still alive: the save never wrote
    }
    return usage();
}
