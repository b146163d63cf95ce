// Arbitrary bytes as a damaged history file, read page by page as the salvage reads one. The
// reader must come back on every input with records of SQLite's storage classes only, and never
// with more records than the file has room for cell pointers.
#include "FuzzCheck.h"
#include "history/SqlitePages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdint>

using namespace numbrook;
using namespace numbrook::fuzzing;

namespace {

bool isStorageClass(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType: // NULL
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = QDir::temp().filePath(
        QStringLiteral("numbrook-fuzz-pages-%1.sqlite").arg(QCoreApplication::applicationPid()));
    {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the input");
        require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
                "cannot write the input");
    }
    const QList<QVariantList> records = recordsOnTableLeaves(path);
    // Every record has a two-byte pointer to it on some page of the file.
    require(size_t(records.size()) <= size / 2, "more records than cell pointers", [&] {
        return QByteArray::number(records.size()) + " records in " +
               QByteArray::number(qulonglong(size)) + " bytes";
    });
    for (const QVariantList& record : records)
        for (const QVariant& value : record)
            require(isStorageClass(value), "a value of no storage class",
                    [&] { return QByteArray(value.typeName() ? value.typeName() : "?"); });
    return 0;
}
