#pragma once

#include "engine/SessionRecord.h"
#include "progress/ClassQueries.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace numbrook {

// The grid counts the cards of this many days back.
inline constexpr int kFamilyDays = 30;

// Where this week began (the locale's first day of the week, 00:00 local time) and where the
// families' days begin, for `now`.
QDateTime weekStartUtc(const QDateTime& now);
QDateTime familiesFromUtc(const QDateTime& now);

// What the report shows, read from the history: the class's figures, then each pupil's chart
// and most missed problems in the same order.
struct ReportContents {
    QDateTime madeLocal;
    ClassFigures figures;
    QList<QList<ChartPoint>> charts;
    QList<QList<MissedProblem>> missed;
};

// Reads the report's contents, of the one pupil named `pupil` when it is not empty. Sets
// `error` to one line for a person when it cannot.
ReportContents readClassReport(QSqlDatabase& db, const QString& pupil, const QDateTime& now,
                               QString& error);
// Draws the report; needs a QGuiApplication and its thread. Returns "" or one line.
QString paintClassReport(const ReportContents& contents, const QString& path);

// Both at once: the class view on paper for a parents' evening: an A4 landscape PDF at `path`, the
// class's rows first, then a page per pupil with their chart, their families and the problems they
// miss most. Only `pupil`'s page (a name as typed, in any case) when it is not empty. The file
// replaces one at `path` only once it is whole. Returns "" or one line saying what went wrong.
QString writeClassReport(QSqlDatabase& db, const QString& path, const QString& pupil,
                         const QDateTime& now);

} // namespace numbrook
