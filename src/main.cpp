#include "app/DesktopProgram.h"
#include "app/HistoryCommandLine.h"
#include "app/ProgramLanguage.h"
#include "platform/Display.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (const std::optional<int> exitCode = numbrook::runHistoryCommandLine(argc, argv))
        return *exitCode;
    if (const std::optional<std::string> problem = numbrook::unreachableDisplay(argc, argv)) {
        std::fprintf(stderr, "numbrook: %s\n", problem->c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Numbrook"));
    QApplication::setOrganizationName(QStringLiteral("Ostrel Software"));
    // Lets the desktop match the running window to its installed entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.ostrelsoftware.Numbrook"));
    numbrook::ProgramLanguage language;
    numbrook::applyProgramLanguage(language, QCoreApplication::arguments());
    int exitCode = 0;
    {
        numbrook::DesktopProgram program;
        program.start(QApplication::arguments().contains(QStringLiteral("--progress")));
        exitCode = QApplication::exec();
    }
    return numbrook::leaveQt(exitCode);
}
