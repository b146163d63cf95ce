#pragma once

#include <QString>

class QSqlDatabase;

namespace numbrook {

// Writes every kept session as CSV to `path`, one line per card (a session without cards has
// one line with the card's columns empty), oldest session first, under a header line. The file
// is replaced as a whole or not at all. Returns "" on success, else one line saying what went
// wrong.
QString exportHistoryCsv(QSqlDatabase& db, const QString& path);

} // namespace numbrook
