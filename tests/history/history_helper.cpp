// A process of its own for the history tests.
//
//   history_helper FILE
//       Writes one session into the history file (run as another user by the tests), and
//       prints what the writer said: "written", or the problem in words. Exits 0 when the
//       session was written.
//   history_helper --hold-exclusive FILE
//       Holds an exclusive lock on the SQLite file (BEGIN EXCLUSIVE), as another program
//       might; prints "locked" once it holds it, and lets go when its standard input ends or
//       gives a line.
//   history_helper --start FILE SETTINGS
//       Starts a writer on the history and the class server settings without a record, as the
//       program does when its history module loads; prints the writer's problem once it has
//       written what was waiting (or after 10 s), and ends as the program does.
#include "history/HistoryWriter.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstring>

using namespace std::chrono_literals;

namespace {

int writeOne(const QString& file) {
    numbrook::HistoryWriter writer({file, QString()}, 50ms);
    numbrook::SessionRecord session;
    session.id = QStringLiteral("helper-1");
    session.host = QStringLiteral("pc");
    session.startedUtc = QDateTime(QDate(2026, 12, 22), QTime(9, 0), Qt::UTC);
    writer.sessionStarted(session);
    // Until the writer has written the session or said why it cannot.
    bool written = false;
    for (int tries = 0; tries < 200 && !written && writer.problem().isEmpty(); ++tries)
        written = writer.waitUntilWritten(50ms);
    const QString said = written ? QStringLiteral("written") : writer.problem();
    std::printf("%s\n", said.toUtf8().constData());
    writer.finishWrites(200ms);
    return written ? 0 : 1;
}

int holdExclusive(const QString& file) {
    int status = 1;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hold"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
            std::printf("locked\n");
            std::fflush(stdout);
            char line[64];
            (void)std::fgets(line, sizeof line, stdin);
            QSqlQuery(db).exec(QStringLiteral("COMMIT"));
            status = 0;
        } else {
            std::printf("%s\n", db.lastError().text().toUtf8().constData());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("hold"));
    return status;
}

int start(const QString& file, const QString& settings) {
    numbrook::HistoryWriter writer({file, settings}, 50ms);
    writer.waitUntilWritten(10s);
    std::printf("%s\n", writer.problem().toUtf8().constData());
    std::fflush(stdout);
    writer.finishWrites(1s, 2s);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc == 2)
        return writeOne(QString::fromLocal8Bit(argv[1]));
    if (argc == 3 && std::strcmp(argv[1], "--hold-exclusive") == 0)
        return holdExclusive(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], "--start") == 0)
        return start(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    return 2;
}
