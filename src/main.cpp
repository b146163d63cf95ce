#include "platform/Display.h"
#include "shell/DesktopProgram.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (!numbrook::displayAvailable()) {
        std::fputs("numbrook: no display found (DISPLAY and WAYLAND_DISPLAY are unset)\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Numbrook"));
    QApplication::setOrganizationName(QStringLiteral("Ostrel Software"));
    // Lets the desktop match the running window to its installed entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.ostrelsoftware.Numbrook"));
    numbrook::DesktopProgram program;
    program.start();
    return QApplication::exec();
}
