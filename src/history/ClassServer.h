#pragma once

#include <QString>

class QSqlDatabase;

namespace numbrook {

// Where the class server's settings live: class-server.conf in the user's config folder, a
// file of its own beside (never inside) the drill's settings.
QString defaultClassServerFile();

// The class server as the settings file names it: libpq keyword/value options, such as
//   host=school-server dbname=numbrook user=class4
// or a service of the user's pg_service.conf:
//   service=numbrook
// spread over one or more lines, with # comments. Passwords never stand here: libpq reads them
// from ~/.pgpass or the service file.
struct ClassServerSettings {
    bool configured = false; // a file with at least one option and no problem
    QString problem;         // why the file cannot be used, in words; never its options
    QString host;
    QString databaseName;
    QString userName;
    int port = -1;
    QString connectOptions; // every other option, for QSqlDatabase::setConnectOptions
};

ClassServerSettings parseClassServerSettings(const QString& text);
// A missing file: no server, no problem.
ClassServerSettings readClassServerSettings(const QString& path);

// Opens the server on the calling thread under `connectionName` and prepares its schema. A
// server that does not answer within `connectSeconds` counts as unreachable. Returns "" on
// success, else what went wrong in words, which never repeat the options.
QString openClassServer(const QString& connectionName, const ClassServerSettings& settings,
                        int connectSeconds);

} // namespace numbrook
