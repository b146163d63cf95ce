#include "history/LocalHistory.h"

#include "history/HistorySchema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <utility>

namespace numbrook {

namespace {

// SQLite's primary result codes, as the driver gives them in nativeErrorCode().
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kReadOnly = 8;
constexpr int kIoError = 10;
constexpr int kCorrupt = 11;
constexpr int kFull = 13;
constexpr int kCantOpen = 14;
constexpr int kNotADatabase = 26;

int primaryCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (ok)
        return code & 0xff;
    // The driver drops the code where a commit or a transaction fails, and keeps SQLite's own
    // (always English) text of it.
    static const std::pair<const char*, int> texts[] = {
        {"database is locked", kBusy},
        {"database table is locked", kLocked},
        {"attempt to write a readonly database", kReadOnly},
        {"disk I/O error", kIoError},
        {"database disk image is malformed", kCorrupt},
        {"database or disk is full", kFull},
        {"unable to open database file", kCantOpen},
        {"file is not a database", kNotADatabase},
    };
    const QString text = error.databaseText();
    for (const auto& [words, value] : texts)
        if (text.contains(QLatin1String(words)))
            return value;
    return -1;
}

bool damaged(const QSqlError& error) {
    const int code = primaryCode(error);
    return code == kCorrupt || code == kNotADatabase;
}

// Reads enough of the file to tell a database from anything else.
QSqlError probe(QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return query.lastError();
    return {};
}

QString movedAsideName(const QString& path) {
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    return aside;
}

QSqlDatabase connect(const QString& connectionName, const QString& path) {
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.close();
    db.setDatabaseName(path);
    // A write waits this long for another program's lock before it is retried later; the
    // writer runs on its own thread, so the drill never waits.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
    return db;
}

} // namespace

QString defaultHistoryFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("history.sqlite"));
}

QString localProblem(const QString& path, const QSqlError& error) {
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    switch (primaryCode(error)) {
    case kBusy:
    case kLocked:
        return QCoreApplication::translate(
            "numbrook::LocalHistory",
            "The history file is in use by another program. The sessions are "
            "kept and written as soon as it is free.");
    case kReadOnly:
    case kCantOpen:
        return QCoreApplication::translate(
                   "numbrook::LocalHistory",
                   "The history cannot be written: the folder %1 or the file in it "
                   "may not be written.")
            .arg(folder);
    case kFull:
        return QCoreApplication::translate(
                   "numbrook::LocalHistory",
                   "The disk that holds the history (%1) is full. The sessions are "
                   "kept and written once there is room.")
            .arg(folder);
    case kIoError:
        return QCoreApplication::translate(
                   "numbrook::LocalHistory",
                   "The history file in %1 could not be written: the disk may be full "
                   "or gone. The sessions are kept and written as soon as it can be.")
            .arg(folder);
    default:
        return QCoreApplication::translate("numbrook::LocalHistory",
                                           "The history could not be written: ") +
               error.text();
    }
}

LocalFailure classifyLocalFailure(const QSqlError& error) {
    if (damaged(error))
        return LocalFailure::Damaged;
    return mayPassLater(error) ? LocalFailure::Waits : LocalFailure::Refused;
}

bool mayPassLater(const QSqlError& error) {
    switch (primaryCode(error)) {
    case kBusy:
    case kLocked:
    case kReadOnly:
    case kIoError:
    case kFull:
    case kCantOpen:
        return true;
    default:
        return false;
    }
}

OpenOutcome openLocalHistory(const QString& connectionName, const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return {false, QCoreApplication::translate(
                           "numbrook::LocalHistory",
                           "The history cannot be kept: the folder %1 cannot be made.")
                           .arg(QDir::toNativeSeparators(folder))};
    QSqlDatabase db = connect(connectionName, path);
    if (!db.open())
        return {false, localProblem(path, db.lastError())};

    QString note;
    const QSqlError probed = probe(db);
    if (probed.isValid()) {
        if (!damaged(probed)) {
            const QString problem = localProblem(path, probed);
            db.close();
            return {false, problem};
        }
        db.close();
        const QString aside = movedAsideName(path);
        if (!QFile::rename(path, aside))
            return {false, QCoreApplication::translate(
                               "numbrook::LocalHistory",
                               "The history file %1 is damaged and cannot be moved "
                               "aside.")
                               .arg(QDir::toNativeSeparators(path))};
        // A journal left beside the damaged file belongs to it, not to the new one.
        const QString journal = path + QStringLiteral("-journal");
        if (QFileInfo::exists(journal))
            QFile::rename(journal, aside + QStringLiteral("-journal"));
        note = QCoreApplication::translate(
                   "numbrook::LocalHistory",
                   "The history file was damaged. It was kept as %1 and a new one was "
                   "started.")
                   .arg(QDir::toNativeSeparators(aside));
        db = connect(connectionName, path);
        if (!db.open())
            return {false, localProblem(path, db.lastError())};
    }
    QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -256"));
    const QString schemaProblem = prepareHistorySchema(db);
    if (!schemaProblem.isEmpty()) {
        db.close();
        return {false, QCoreApplication::translate("numbrook::LocalHistory",
                                                   "The history cannot be used: ") +
                           schemaProblem};
    }
    return {true, note};
}

} // namespace numbrook
