#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace numbrook::testing {

// The environment of the built program run as from a terminal with no display: HOME at `home`,
// so that it finds the history there, and no display, window system or XDG base folder of the
// test's own.
inline QProcessEnvironment displaylessEnvironment(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    return environment;
}

} // namespace numbrook::testing
