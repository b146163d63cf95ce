#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace numbrook {

// The class view on paper for a parents' evening: an A4 landscape PDF at `path`, the class's
// rows first, then a page per pupil with their chart, their families and the problems they
// miss most. Only `pupil`'s page (a name as typed, in any case) when it is not empty. The file
// replaces one at `path` only once it is whole. Returns "" or one line saying what went wrong.
QString writeClassReport(QSqlDatabase& db, const QString& path, const QString& pupil,
                         const QDateTime& now);

} // namespace numbrook
