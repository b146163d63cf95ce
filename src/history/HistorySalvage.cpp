#include "history/HistorySalvage.h"

#include "history/HistoryFiles.h"
#include "history/HistorySchema.h"
#include "history/SqlitePages.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace numbrook {

namespace {

// The history's tables with their columns in the order of the schema, which is also the order
// of the values in the rows on the file's pages.
struct Table {
    const char* name;
    QStringList columns;
    int keyColumns;
    bool (*shaped)(const QVariantList&);
};

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}
bool isInteger(const QVariant& v) {
    return v.typeId() == QMetaType::LongLong;
}
bool isNumber(const QVariant& v) {
    return isInteger(v) || v.typeId() == QMetaType::Double;
}
bool isNull(const QVariant& v) {
    return !v.isValid();
}

bool sessionShaped(const QVariantList& v) {
    return v.size() == 16 && isText(v[0]) && !v[0].toString().isEmpty() && isText(v[1]) &&
           (isText(v[2]) || isNull(v[2])) && (isText(v[3]) || isNull(v[3])) && isText(v[4]) &&
           isText(v[5]) && isText(v[6]) && isNumber(v[7]) && isNumber(v[8]) && isInteger(v[9]) &&
           isInteger(v[10]) && isNumber(v[11]) && isText(v[12]) && isInteger(v[13]) &&
           isInteger(v[14]) && isInteger(v[15]);
}

bool cardShaped(const QVariantList& v) {
    return v.size() == 9 && isText(v[0]) && !v[0].toString().isEmpty() && isInteger(v[1]) &&
           isText(v[2]) && isInteger(v[3]) && isNumber(v[4]) && isNumber(v[5]) && isNumber(v[6]) &&
           (isNumber(v[7]) || isNull(v[7])) && isInteger(v[8]);
}

// A row from before the outbox counted changes holds the session alone; a later one its change
// too, which the fresh file does not need: a salvaged session is sent again whatever it was.
bool outboxShaped(const QVariantList& v) {
    return (v.size() == 1 || (v.size() == 2 && isInteger(v[1]))) && isText(v[0]) &&
           !v[0].toString().isEmpty();
}

const Table kSessions{"sessions",
                      {"id", "host", "pupil", "pupil_key", "started_utc", "finished_utc",
                       "operations", "smallest", "largest", "problems_asked", "right_first",
                       "percentage", "grade", "elapsed_seconds", "finished", "practice"},
                      1,
                      sessionShaped};
const Table kCards{"cards",
                   {"session_id", "number", "problem", "operation", "left_operand", "right_operand",
                    "right_answer", "first_answer", "correct"},
                   2,
                   cardShaped};
const Table kOutbox{"outbox", {"session_id"}, 1, outboxShaped};

QString keyOf(const Table& table, const QVariantList& row) {
    QStringList parts;
    for (int i = 0; i < table.keyColumns; ++i)
        parts << row.at(i).toString();
    return parts.join(QChar(0));
}

// Rows of one table, each once by its key.
class Collected {
public:
    explicit Collected(const Table& table) : table_(table) {}
    void add(QVariantList row) {
        if (keys_.contains(keyOf(table_, row)))
            return;
        keys_.insert(keyOf(table_, row));
        rows_.append(std::move(row));
    }
    QList<QVariantList> take() { return std::move(rows_); }

private:
    const Table& table_;
    QSet<QString> keys_;
    QList<QVariantList> rows_;
};

std::atomic<int> connectionCount{0};

QString connectionName(const char* what) {
    return QStringLiteral("numbrook-salvage-%1-%2").arg(QLatin1String(what)).arg(++connectionCount);
}

// Reads the rows of `table` until the first that fails; whether it read to the end. Rows past
// a damaged page are left to the reading of the pages themselves, which reaches every leaf.
bool readTable(QSqlDatabase& db, const Table& table, Collected& rows) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 NOT INDEXED")
                        .arg(table.columns.join(QStringLiteral(", ")), QLatin1String(table.name))))
        return false;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < table.columns.size(); ++i)
            row.append(query.value(i));
        rows.add(std::move(row));
    }
    return !query.lastError().isValid();
}

// The damaged file read without its journal and without locks: `immutable` keeps SQLite from
// rolling a journal back into it or writing anything at all.
QSqlDatabase openUntouched(const QString& name, const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    uri.setQuery(QStringLiteral("immutable=1"));
    db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    db.open();
    return db;
}

QSqlError insertRows(QSqlDatabase& db, const Table& table, const QList<QVariantList>& rows) {
    QStringList marks;
    for (qsizetype i = 0; i < table.columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery insert(db);
    // A row the fresh file refuses (a key twice, a value out of place) is left out, not the rest.
    if (!insert.prepare(QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                            .arg(QLatin1String(table.name), table.columns.join(QLatin1Char(',')),
                                 marks.join(QLatin1Char(',')))))
        return insert.lastError();
    for (const QVariantList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i)
            insert.bindValue(int(i), row.at(i));
        if (!insert.exec())
            return insert.lastError();
    }
    return {};
}

QSqlError writeFresh(const QString& freshPath, const SalvagedRows& rows) {
    const QString name = connectionName("fresh");
    QSqlError failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(freshPath);
        if (!db.open()) {
            failure = db.lastError();
        } else if (const QString problem = prepareHistorySchema(db); !problem.isEmpty()) {
            failure = db.lastError().isValid()
                          ? db.lastError()
                          : QSqlError(problem, problem, QSqlError::UnknownError);
        } else if (!db.transaction()) {
            failure = db.lastError();
        } else {
            failure = insertRows(db, kSessions, rows.sessions);
            if (!failure.isValid())
                failure = insertRows(db, kCards, rows.cards);
            QList<QVariantList> outbox;
            if (rows.wholeOutbox)
                for (const QString& id : rows.outbox)
                    outbox.append(QVariantList{id});
            else
                for (const QVariantList& session : rows.sessions)
                    outbox.append(QVariantList{session.at(0)});
            if (!failure.isValid())
                failure = insertRows(db, kOutbox, outbox);
            if (!failure.isValid() && !db.commit())
                failure = db.lastError();
            if (failure.isValid())
                db.rollback();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}

QSqlError fileError(int error) {
    // Given as SQLite's own code, so that the caller reads it as any other failed step.
    constexpr int kFull = 13;
    constexpr int kCantOpen = 14;
    constexpr int kIoError = 10;
    const int code = error == ENOSPC || error == EDQUOT                    ? kFull
                     : error == EACCES || error == EPERM || error == EROFS ? kCantOpen
                                                                           : kIoError;
    return QSqlError(QString(), QString::fromLocal8Bit(strerror(error)), QSqlError::ConnectionError,
                     QString::number(code));
}

bool rename(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

SalvagedRows readWhatStillReads(const QString& path) {
    Collected sessions(kSessions);
    Collected cards(kCards);
    Collected outbox(kOutbox);
    SalvagedRows salvaged;
    const QString name = connectionName("read");
    {
        QSqlDatabase db = openUntouched(name, path);
        QSqlQuery tables(db);
        QSet<QString> present;
        const bool listed =
            db.isOpen() &&
            tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (listed && tables.next())
            present.insert(tables.value(0).toString());
        const bool listedWhole = listed && !tables.lastError().isValid();
        if (listed) {
            readTable(db, kSessions, sessions);
            readTable(db, kCards, cards);
        }
        // A file from before the outbox had none to lose.
        salvaged.wholeOutbox = listedWhole && (!present.contains(QLatin1String(kOutbox.name)) ||
                                               readTable(db, kOutbox, outbox));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);

    for (QVariantList& record : recordsOnTableLeaves(path)) {
        if (kSessions.shaped(record))
            sessions.add(std::move(record));
        else if (kCards.shaped(record))
            cards.add(std::move(record));
        else if (kOutbox.shaped(record))
            outbox.add(std::move(record));
    }
    salvaged.sessions = sessions.take();
    salvaged.cards = cards.take();
    for (const QVariantList& row : outbox.take())
        salvaged.outbox << row.at(0).toString();
    return salvaged;
}

SalvageOutcome salvageHistoryFile(const QString& path, const QString& aside) {
    SalvageOutcome outcome;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    QString freshPath;
    {
        // Made with O_EXCL and mode 0600: no link is followed and no one else can read it.
        QTemporaryFile fresh(folder + QStringLiteral("/.") + info.fileName() +
                             QStringLiteral(".salvage-XXXXXX"));
        fresh.setAutoRemove(false);
        if (!fresh.open()) {
            outcome.failure = fileError(errno ? errno : EACCES);
            return outcome;
        }
        freshPath = fresh.fileName();
    }
    const auto discard = [&] {
        QFile::remove(freshPath + QStringLiteral("-journal"));
        QFile::remove(freshPath);
    };
    const SalvagedRows rows = readWhatStillReads(path);
    outcome.failure = writeFresh(freshPath, rows);
    if (outcome.failure.isValid()) {
        discard();
        return outcome;
    }

    // The journal first: left beside the fresh file it would be taken for the fresh file's own
    // and rolled back into it.
    const QString journal = path + QStringLiteral("-journal");
    if (lookAt(journal).kind == EntryKind::Plain)
        rename(journal, aside + QStringLiteral("-journal"));
    // A second name for the damaged file and then the fresh one over the first, so that the path
    // never stands empty for another copy of the program to start a file of its own there.
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(aside);
    const bool kept = ::link(from.constData(), to.constData()) == 0 || rename(path, aside);
    if (!kept || !rename(freshPath, path)) {
        discard();
        outcome.notMoved = true;
        return outcome;
    }
    syncFolder(folder);
    outcome.done = true;
    return outcome;
}

} // namespace numbrook
