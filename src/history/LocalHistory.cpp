#include "history/LocalHistory.h"

#include "history/HistoryFiles.h"
#include "history/HistorySalvage.h"
#include "history/HistorySchema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <algorithm>
#include <mutex>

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

QString folderOf(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

QString inUse(const QString&) {
    return QCoreApplication::translate("numbrook::LocalHistory",
                                       "The history file is in use by another program. The "
                                       "sessions are kept and written as soon as it is free.");
}

QString mayNotBeWritten(const QString& path) {
    return QCoreApplication::translate("numbrook::LocalHistory",
                                       "The history cannot be written: the folder %1 or the file "
                                       "in it may not be written.")
        .arg(folderOf(path));
}

QString diskFull(const QString& path) {
    return QCoreApplication::translate("numbrook::LocalHistory",
                                       "The disk that holds the history (%1) is full. The "
                                       "sessions are kept and written once there is room.")
        .arg(folderOf(path));
}

QString ioError(const QString& path) {
    return QCoreApplication::translate("numbrook::LocalHistory",
                                       "The history file in %1 could not be written: the disk "
                                       "may be full or gone. The sessions are kept and written "
                                       "as soon as it can be.")
        .arg(folderOf(path));
}

QString damagedFile(const QString& path) {
    return QCoreApplication::translate("numbrook::LocalHistory",
                                       "The history file %1 is damaged. What can still be read "
                                       "of it is copied into a new file, and the sessions are "
                                       "written there.")
        .arg(QDir::toNativeSeparators(path));
}

// One row for each result code that means more than "this record is refused".
struct CodeRow {
    int code;
    // SQLite's own (always English) words for the code: the driver drops the code where a
    // commit or a transaction fails, and keeps only these.
    const char* sqliteText;
    LocalFailure failure;
    QString (*message)(const QString& path);
};

constexpr CodeRow kCodes[] = {
    {kCorrupt, "database disk image is malformed", LocalFailure::Damaged, damagedFile},
    {kNotADatabase, "file is not a database", LocalFailure::Damaged, damagedFile},
    {kBusy, "database is locked", LocalFailure::Waits, inUse},
    {kLocked, "database table is locked", LocalFailure::Waits, inUse},
    {kReadOnly, "attempt to write a readonly database", LocalFailure::Waits, mayNotBeWritten},
    {kCantOpen, "unable to open database file", LocalFailure::Waits, mayNotBeWritten},
    {kFull, "database or disk is full", LocalFailure::Waits, diskFull},
    {kIoError, "disk I/O error", LocalFailure::Waits, ioError},
};

const CodeRow* rowFor(const QSqlError& error) {
    bool ok = false;
    const int extended = error.nativeErrorCode().toInt(&ok);
    if (ok) {
        const int code = extended & 0xff;
        const auto row = std::find_if(std::begin(kCodes), std::end(kCodes),
                                      [code](const CodeRow& r) { return r.code == code; });
        return row == std::end(kCodes) ? nullptr : row;
    }
    const QString text = error.databaseText();
    // "database table is locked" holds "database ... locked" too: the longest words first.
    const CodeRow* best = nullptr;
    for (const CodeRow& row : kCodes)
        if (text.contains(QLatin1String(row.sqliteText)) &&
            (!best || qstrlen(row.sqliteText) > qstrlen(best->sqliteText)))
            best = &row;
    return best;
}

bool damaged(const QSqlError& error) {
    return classifyLocalFailure(error) == LocalFailure::Damaged;
}

QSqlError cannotOpen() {
    return QSqlError(QString(), QStringLiteral("unable to open database file"),
                     QSqlError::ConnectionError, QString::number(kCantOpen));
}

QString notPlain(const QString& path) {
    return QCoreApplication::translate(
               "numbrook::LocalHistory",
               "The history is off for this run: %1 is not a plain file (it is a link, a pipe, a "
               "device or a folder). Numbrook keeps its history only in a file of its own.")
        .arg(QDir::toNativeSeparators(path));
}

QString foreignDatabase(const QString& path) {
    return QCoreApplication::translate(
               "numbrook::LocalHistory",
               "The history is off for this run: %1 holds another program's database, which "
               "Numbrook leaves as it is. Move that file away to keep the history there again.")
        .arg(QDir::toNativeSeparators(path));
}

OpenOutcome offForTheRun(const QString& problem) {
    return {false, problem, true};
}

QString movedAsideName(const QString& path) {
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; lookAt(aside).kind != EntryKind::Missing ||
                    lookAt(aside + QStringLiteral("-journal")).kind != EntryKind::Missing;
         ++n)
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

// What the file holds, read from its schema alone.
struct Contents {
    QSqlError failure;
    bool foreign = false;
    int version = 0;
};

Contents contentsOf(QSqlDatabase& db) {
    const QSet<QString>& ours = historyTableNames();
    Contents contents;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT type, name FROM sqlite_master "
                                   "WHERE type IN ('table', 'view', 'trigger')"))) {
        contents.failure = query.lastError();
        return contents;
    }
    QSet<QString> tables;
    while (query.next()) {
        const QString name = query.value(1).toString();
        if (name.startsWith(QLatin1String("sqlite_")))
            continue;
        if (query.value(0).toString() != QLatin1String("table") || !ours.contains(name))
            contents.foreign = true;
        tables.insert(name);
    }
    if (query.lastError().isValid()) {
        contents.failure = query.lastError();
        return contents;
    }
    // Numbrook makes its version table before anything else: tables of the same names without
    // it are another program's.
    if (!tables.isEmpty() && !tables.contains(QStringLiteral("schema_version")))
        contents.foreign = true;
    if (!contents.foreign && tables.contains(QStringLiteral("schema_version")) &&
        query.exec(QStringLiteral("SELECT max(version) FROM schema_version")) && query.next())
        contents.version = query.value(0).toInt();
    return contents;
}

// SQLite's quick check of every page: an invalid error when the file reads whole, the failure
// when it does not, and a made-up damage error when the check lists problems.
QSqlError quickCheck(QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check")))
        return query.lastError();
    QStringList found;
    while (query.next())
        found << query.value(0).toString();
    if (query.lastError().isValid())
        return query.lastError();
    if (found == QStringList{QStringLiteral("ok")})
        return {};
    return QSqlError(QString(), found.join(QLatin1Char('\n')), QSqlError::StatementError,
                     QString::number(kCorrupt));
}

void tightenAll(const QString& path) {
    tightenFile(path);
    tightenFile(path + QStringLiteral("-journal"));
    for (const QString& aside : movedAsideCopies(path)) {
        tightenFile(aside);
        tightenFile(aside + QStringLiteral("-journal"));
    }
}

// Whether the path still names the plain file that was looked at, after SQLite opened it by
// name: something else may have been put there in the meantime.
bool stillTheSame(const QString& path, const Entry& looked) {
    return lookAt(path).sameFileAs(looked);
}

// A few rounds at most when the file is replaced while it is being opened (another copy of the
// program putting its fresh file in place, say).
constexpr int kOpenAttempts = 3;

} // namespace

QString defaultHistoryFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("history.sqlite"));
}

QString localProblem(const QString& path, const QSqlError& error) {
    if (const CodeRow* row = rowFor(error))
        return row->message(path);
    return QCoreApplication::translate("numbrook::LocalHistory",
                                       "The history could not be written: ") +
           error.text();
}

LocalFailure classifyLocalFailure(const QSqlError& error) {
    const CodeRow* row = rowFor(error);
    return row ? row->failure : LocalFailure::Refused;
}

bool mayPassLater(const QSqlError& error) {
    return classifyLocalFailure(error) == LocalFailure::Waits;
}

QStringList movedAsideCopies(const QString& path) {
    const QFileInfo info(path);
    const QRegularExpression name(QStringLiteral("^") +
                                  QRegularExpression::escape(info.fileName()) +
                                  QStringLiteral("\\.damaged-(\\d{4}-\\d\\d-\\d\\dT\\d{6})"
                                                 "(?:-(\\d+))?$"));
    struct Copy {
        QString stamp;
        int number;
        QString path;
    };
    QList<Copy> copies;
    const QDir folder = info.absoluteDir();
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = name.match(entry);
        const QString full = folder.filePath(entry);
        if (match.hasMatch() && lookAt(full).kind == EntryKind::Plain)
            copies.append({match.captured(1),
                           match.captured(2).isEmpty() ? 1 : match.captured(2).toInt(), full});
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
    });
    QStringList paths;
    for (const Copy& copy : copies)
        paths << copy.path;
    return paths;
}

OpenOutcome openLocalHistory(const QString& connectionName, const QString& path,
                             KnownDamage damage) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!makeHistoryFolder(folder))
        return {false, QCoreApplication::translate(
                           "numbrook::LocalHistory",
                           "The history cannot be kept: the folder %1 cannot be made.")
                           .arg(QDir::toNativeSeparators(folder))};
    const bool own = isOwnDataFolder(folder);
    if (own)
        tightenFolder(folder);

    QString note;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        Entry file;
        switch (preparePlainFile(path, &file)) {
        case FileReady::Ready:
            break;
        case FileReady::NotPlain:
            return offForTheRun(notPlain(path));
        case FileReady::Forbidden:
            return {false, localProblem(path, cannotOpen())};
        }
        // SQLite would roll a journal back into the file, or write one through a link.
        const QString journal = path + QStringLiteral("-journal");
        const EntryKind journalKind = lookAt(journal).kind;
        if (journalKind == EntryKind::Link || journalKind == EntryKind::Special)
            return offForTheRun(notPlain(journal));
        if (own)
            tightenAll(path);

        QSqlDatabase db = connect(connectionName, path);
        if (!db.open())
            return {false, localProblem(path, db.lastError())};
        if (!stillTheSame(path, file)) {
            db.close();
            continue;
        }
        const Contents contents = contentsOf(db);
        if (contents.failure.isValid() && !damaged(contents.failure)) {
            db.close();
            return {false, localProblem(path, contents.failure)};
        }
        if (contents.foreign) {
            db.close();
            return offForTheRun(foreignDatabase(path));
        }
        QSqlError checked = contents.failure;
        if (!checked.isValid())
            checked = quickCheck(db);
        if (checked.isValid() && !damaged(checked)) {
            db.close();
            return {false, localProblem(path, checked)};
        }
        if (checked.isValid() || damage == KnownDamage::MetByAWrite) {
            db.close();
            // The writer and the progress window may find the same damage at once: one of them
            // salvages, and the other then opens the fresh file the first put in place.
            static std::mutex salvaging;
            std::unique_lock lock(salvaging);
            if (!stillTheSame(path, file)) {
                damage = KnownDamage::None;
                continue;
            }
            const QString aside = movedAsideName(path);
            const SalvageOutcome salvaged = salvageHistoryFile(path, aside);
            lock.unlock();
            if (salvaged.notMoved)
                return {false, QCoreApplication::translate(
                                   "numbrook::LocalHistory",
                                   "The history file %1 is damaged and cannot be moved aside.")
                                   .arg(QDir::toNativeSeparators(path))};
            if (!salvaged.done)
                return {false, localProblem(path, salvaged.failure)};
            if (own)
                tightenAll(path);
            note = QCoreApplication::translate("numbrook::LocalHistory",
                                               "The history file was damaged. It was kept as %1, "
                                               "and what could still be read of it was copied "
                                               "into a new one.")
                       .arg(QDir::toNativeSeparators(aside));
            damage = KnownDamage::None;
            continue;
        }

        QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        // The writer's connection lives for the whole run: SQLite's default page cache (2 MiB)
        // would fill a little with every session written. A quarter of a mebibyte holds the
        // pages one session touches.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -256"));
        const QString schemaProblem = prepareHistorySchema(db);
        if (!schemaProblem.isEmpty()) {
            db.close();
            const QString problem = QCoreApplication::translate("numbrook::LocalHistory",
                                                                "The history cannot be used: ") +
                                    schemaProblem;
            // A newer Numbrook's file stays as it is until that Numbrook is back.
            return {false, problem, contents.version > kHistorySchemaVersion};
        }
        return {true, note};
    }
    return {false, localProblem(path, cannotOpen())};
}

} // namespace numbrook
