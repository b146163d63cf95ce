#include "history/HistoryExport.h"

#include "engine/CsvFormat.h"
#include "engine/Operations.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace numbrook {

namespace {

const QList<CsvCell> kSessionHeader = {
    QStringLiteral("session"),
    QStringLiteral("computer"),
    QStringLiteral("pupil"),
    QStringLiteral("pupil key"),
    QStringLiteral("finished (UTC)"),
    QStringLiteral("finished (local time)"),
    QStringLiteral("operations"),
    QStringLiteral("smallest"),
    QStringLiteral("largest"),
    QStringLiteral("problems asked"),
    QStringLiteral("right at the first answer"),
    QStringLiteral("percentage"),
    QStringLiteral("grade"),
    QStringLiteral("elapsed seconds"),
    QStringLiteral("completed"),
    QStringLiteral("practice"),
};

const QList<CsvCell> kCardHeader = {
    QStringLiteral("card"),         QStringLiteral("problem"), QStringLiteral("right answer"),
    QStringLiteral("first answer"), QStringLiteral("right"),
};

QString yesNo(const QVariant& flag) {
    return flag.toInt() != 0 ? QStringLiteral("yes") : QStringLiteral("no");
}

CsvCell numberOrEmpty(const QVariant& value) {
    if (value.isNull())
        return QString();
    return value.toDouble();
}

// The operations in words: a cell of signs would begin like a formula.
QString operationWords(const QString& signs) {
    QStringList named;
    for (const OperationFacts& op : kAllOperations)
        if (signs.contains(QLatin1Char(op.storedSign)))
            named << QString::fromLatin1(op.csvWord);
    return named.join(QStringLiteral(", "));
}

// The code of no operation the session holds, in its operations or on a card (the query's
// column `unknownCard`); empty when it holds none.
QString unknownCode(const QSqlQuery& query, int unknownCard) {
    if (const QChar sign = unknownSign(query.value(4).toString()); !sign.isNull())
        return QString(sign);
    const QVariant card = query.value(unknownCard);
    return card.isNull() ? QString() : card.toString();
}

QString localTime(const QString& utc) {
    const QDateTime time = QDateTime::fromString(utc, Qt::ISODate);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          : QString();
}

// The query's column after the card's: the smallest card code of the session that names no
// operation, null for none.
constexpr int kUnknownCardColumn = 19;
// The query's column of the pupil key.
constexpr int kPupilKeyColumn = 20;

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// What is written out at a time.
constexpr qsizetype kChunkBytes = 64 * 1024;

QString cannotRead(const QSqlQuery& query);

// Each pupil key's spelling in its newest session, as the progress window shows the pupil.
// Returns "" or what went wrong.
QString readShownNames(QSqlDatabase& db, QHash<QString, QString>& names) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT pupil_key, pupil FROM sessions"
                                   " WHERE pupil_key IS NOT NULL ORDER BY finished_utc, id")))
        return cannotRead(query);
    while (query.next())
        names.insert(query.value(0).toString(), query.value(1).toString().trimmed());
    return query.lastError().isValid() ? cannotRead(query) : QString();
}

QList<CsvCell> exportRow(const QSqlQuery& query, const QHash<QString, QString>& names,
                         ExportLines lines) {
    const QVariant key = query.value(kPupilKeyColumn);
    const QString keyText = key.isNull() ? QString() : key.toString();
    QList<CsvCell> row = {
        query.value(0).toString(),
        query.value(1).toString(),
        names.value(keyText, query.value(2).toString()),
        keyText,
        query.value(3).toString(),
        localTime(query.value(3).toString()),
        operationWords(query.value(4).toString()),
        query.value(5).toDouble(),
        query.value(6).toDouble(),
        query.value(7).toDouble(),
        query.value(8).toDouble(),
        query.value(9).toDouble(),
        query.value(10).toString(),
        query.value(11).toDouble(),
        yesNo(query.value(12)),
        yesNo(query.value(13)),
    };
    if (lines == ExportLines::PerSession)
        return row;
    const bool hasCard = !query.value(14).isNull();
    if (hasCard) {
        row << query.value(14).toDouble() << query.value(15).toString()
            << query.value(16).toDouble() << numberOrEmpty(query.value(17))
            << yesNo(query.value(18));
    } else {
        row << QString() << QString() << QString() << QString() << QString();
    }
    return row;
}

bool writeAll(QSaveFile& file, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QString cannotWrite(const QString& path, const QString& why) {
    return QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), why);
}

QString cannotRead(const QSqlQuery& query) {
    return QStringLiteral("the history cannot be read: ") + query.lastError().text();
}

} // namespace

QString exportHistoryCsv(QSqlDatabase& db, const QString& path, ExportLines lines) {
    QHash<QString, QString> names;
    if (const QString problem = readShownNames(db, names); !problem.isEmpty())
        return problem;
    const bool perCard = lines == ExportLines::PerCard;
    // Per session the card's columns are read as nulls, so that both layouts number the
    // columns alike.
    const QString cardColumns = perCard ? QStringLiteral("c.number, c.problem, c.right_answer,"
                                                         " c.first_answer, c.correct")
                                        : QStringLiteral("NULL, NULL, NULL, NULL, NULL");
    const QString from = perCard ? QStringLiteral(" FROM sessions s LEFT JOIN cards c"
                                                  " ON c.session_id = s.id"
                                                  " ORDER BY s.finished_utc, s.id, c.number")
                                 : QStringLiteral(" FROM sessions s ORDER BY s.finished_utc, s.id");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral(
                "SELECT s.id, s.host, s.pupil, s.finished_utc, s.operations, s.smallest, s.largest,"
                " s.problems_asked, s.right_first, s.percentage, s.grade, s.elapsed_seconds,"
                " s.finished, s.practice, ") +
            cardColumns +
            QStringLiteral(", (SELECT min(u.operation) FROM cards u WHERE u.session_id = s.id"
                           " AND u.operation NOT IN (") +
            operationCodeList() + QStringLiteral(")), s.pupil_key") + from))
        return cannotRead(query);

    // Unbuffered, with a buffer of its own: a write that the disk cuts short is tried again for
    // the rest, which then fails with the system's reason ("No space left on device"), where
    // QFile's buffer would report only that the write was short.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return cannotWrite(path, file.errorString());
    QByteArray pending(kByteOrderMark);
    pending += csvRow(perCard ? kSessionHeader + kCardHeader : kSessionHeader).toUtf8();
    bool written = true;
    QString leftOut;
    while (written && query.next()) {
        // A code this program does not know would be written out as some other operation, or
        // as none; such a session is left out, and said so once.
        if (const QString code = unknownCode(query, kUnknownCardColumn); !code.isEmpty()) {
            const QString id = query.value(0).toString();
            if (id != leftOut)
                qWarning().noquote() << unknownOperationLine(id, code);
            leftOut = id;
            continue;
        }
        pending += csvRow(exportRow(query, names, lines)).toUtf8();
        if (pending.size() >= kChunkBytes) {
            written = writeAll(file, pending);
            pending.clear();
        }
    }
    // A step that fails part way ends the rows as the last one would.
    const bool read = !query.lastError().isValid();
    if (written && read)
        written = writeAll(file, pending);
    // QSaveFile::commit() overlooks a failure to write out a buffer (a full disk) and would put
    // the short file in the place of the one there; on any failure the new file is given up and
    // the one there left as it was.
    if (written)
        written = file.flush();
    if (!written || !read) {
        const QString problem = written ? cannotRead(query) : cannotWrite(path, file.errorString());
        file.cancelWriting();
        return problem;
    }
    if (!file.commit())
        return cannotWrite(path, file.errorString());
    return {};
}

} // namespace numbrook
