#pragma once

#include <QString>

class QSqlDatabase;

namespace numbrook {

// How many lines a session takes in the file. A line per card weights any average a
// spreadsheet takes by the number of cards; a line per session does not.
enum class ExportLines { PerCard, PerSession };

// Writes every kept session as CSV to `path`, oldest session first, under a header line: per
// card, one line for each card (a session without cards has one line with the card's columns
// empty); per session, one line for each session without the card's columns. The pupil is
// named as the progress window names them, in the spelling of their newest session, beside
// their pupil key. UTF-8 with a byte-order mark, which spreadsheets on other systems need to
// read the names right. The file is replaced as a whole or not at all. Returns "" on success,
// else one line saying what went wrong.
QString exportHistoryCsv(QSqlDatabase& db, const QString& path,
                         ExportLines lines = ExportLines::PerCard);

} // namespace numbrook
