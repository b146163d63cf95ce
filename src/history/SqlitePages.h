#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace numbrook {

// Every record on the table leaf pages of the SQLite file at `path`, read straight from the
// file's pages (a value as SQLite stores it: NULL, a whole number, a floating point number, text
// or bytes), with long records put together from their overflow pages. Pages on the file's list
// of free pages are left out: they hold rows that were deleted or moved.
//
// This reaches rows that SQLite itself no longer reaches in a damaged file, where a page on the
// way to them (an interior page of their table, say) was overwritten: the leaf pages under it
// still hold them. A page or a record that does not read as SQLite's format describes it is
// skipped. The file is only read; the records come without the table they belong to, which the
// caller tells by their shape.
QList<QVariantList> recordsOnTableLeaves(const QString& path);

} // namespace numbrook
