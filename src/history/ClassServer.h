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
//
// The connection is first tried with libpq itself, bounded on the client's side by
// `connectSeconds` and asking for the server's SQLSTATE, so that a server that does not answer,
// one that refuses the login and one without the database (or a service that is not defined)
// are told apart whatever language the server and libpq speak; then Qt's driver connects. The
// connection names the program (application_name=numbrook, unless the settings name another),
// keeps TCP keepalives and a TCP user timeout, and the server ends any statement after
// kServerStatementTimeout and gives up waiting for a lock after kServerLockTimeout; preparing
// the schema runs under a ServerDeadline of `connectSeconds`.
QString openClassServer(const QString& connectionName, const ClassServerSettings& settings,
                        int connectSeconds);

// What a failed attempt at the class server means for the pupil or teacher.
enum class ServerFailure {
    NoAnswer,     // the network, a server that is down or stalled, a deadline that passed
    LoginRefused, // the server refused the user (no such role, no login, wrong password)
    NoSuchPlace,  // no such database on the server, or no such service in the service file
    BadSettings,  // libpq refused an option of the settings
};
// Classifies libpq's message for a failed connection, as libpq gives it with the server's
// SQLSTATE (PQERRORS_SQLSTATE) and in the C locale.
ServerFailure classifyConnectionFailure(const QByteArray& message);
// The failure in words; never an option, never the driver's text.
QString serverFailureText(ServerFailure failure);

inline constexpr int kServerStatementTimeoutMs = 2500;
inline constexpr int kServerLockTimeoutMs = 2000;

} // namespace numbrook
