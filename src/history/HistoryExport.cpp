#include "history/HistoryExport.h"

#include "engine/CsvFormat.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace numbrook {

namespace {

const QList<CsvCell> kHeader = {
    QStringLiteral("session"),
    QStringLiteral("computer"),
    QStringLiteral("pupil"),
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
    QStringLiteral("card"),
    QStringLiteral("problem"),
    QStringLiteral("right answer"),
    QStringLiteral("first answer"),
    QStringLiteral("right"),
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
    static const std::pair<QChar, const char*> words[] = {
        {QLatin1Char('+'), "addition"},
        {QLatin1Char('-'), "subtraction"},
        {QLatin1Char('x'), "multiplication"},
        {QLatin1Char('/'), "division"},
    };
    QStringList named;
    for (const auto& [sign, word] : words)
        if (signs.contains(sign))
            named << QString::fromLatin1(word);
    return named.join(QStringLiteral(", "));
}

QString localTime(const QString& utc) {
    const QDateTime time = QDateTime::fromString(utc, Qt::ISODate);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          : QString();
}

} // namespace

QString exportHistoryCsv(QSqlDatabase& db, const QString& path) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT s.id, s.host, s.pupil, s.finished_utc, s.operations, s.smallest, s.largest,"
            " s.problems_asked, s.right_first, s.percentage, s.grade, s.elapsed_seconds,"
            " s.finished, s.practice, c.number, c.problem, c.right_answer, c.first_answer,"
            " c.correct FROM sessions s LEFT JOIN cards c ON c.session_id = s.id"
            " ORDER BY s.finished_utc, s.id, c.number")))
        return QStringLiteral("the history cannot be read: ") + query.lastError().text();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    file.write(csvRow(kHeader).toUtf8());
    while (query.next()) {
        const bool hasCard = !query.value(14).isNull();
        QList<CsvCell> row = {
            query.value(0).toString(),
            query.value(1).toString(),
            query.value(2).toString(),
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
        if (hasCard) {
            row << query.value(14).toDouble() << query.value(15).toString()
                << query.value(16).toDouble() << numberOrEmpty(query.value(17))
                << yesNo(query.value(18));
        } else {
            row << QString() << QString() << QString() << QString() << QString();
        }
        file.write(csvRow(row).toUtf8());
    }
    if (!file.commit())
        return QStringLiteral("cannot write %1: %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    return {};
}

} // namespace numbrook
