/*
 * Reads table rows straight from the bytes of an SQLite file, without the SQLite library.
 * Pages::open() comes first: it sets the page size, usable size, text encoding, page count and
 * free list that the other steps rely on. recordsOnTableLeaves then goes through the pages by
 * number instead of following the tree, so a broken inner page does not hide the leaves below it.
 * Each cell goes through payloadOfCell, which gathers its bytes, and record, which decodes them;
 * one that fails is left out and the scan goes on. Rows carry neither their table's name nor their
 * rowid.
 */
#include "history/SqlitePages.h"

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <cstring>
#include <optional>

// The layout read here is SQLite's documented file format (fileformat2): a 100-byte header on
// page 1, b-tree pages with an 8- or 12-byte header and a cell pointer array, variable-length
// integers, and records of a header of serial types followed by the values.

namespace numbrook {

namespace {

constexpr int kHeaderSize = 100;
constexpr int kDefaultPageSize = 4096;
constexpr unsigned char kTableLeaf = 0x0d;

class Pages {
public:
    explicit Pages(const QString& path) : file_(path) {}

    // False only when the file cannot be opened or is shorter than the header. A damaged header
    // falls back to defaults, so the pages can still be scanned.
    bool open() {
        if (!file_.open(QIODevice::ReadOnly))
            return false;
        const QByteArray header = file_.read(kHeaderSize);
        if (header.size() < kHeaderSize)
            return false;
        // sizeof counts the closing zero byte, which belongs to the 16-byte mark in the file.
        const char magic[] = "SQLite format 3";
        const bool isDatabase = std::memcmp(header.constData(), magic, sizeof magic) == 0;
        pageSize_ = kDefaultPageSize;
        if (isDatabase) {
            const quint32 stated = be(header, 16, 2);
            // Two bytes cannot hold 65536, so the format writes 1 for it.
            const quint32 size = stated == 1 ? 65536 : stated;
            // Only a power of two passes: 4096 & 4095 is 0, while 1000 & 999 is not, and the
            // default size stays.
            if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0)
                pageSize_ = int(size);
            const int reserved = static_cast<unsigned char>(header[20]);
            // The format requires 480 usable bytes. A 512-byte page with 40 reserved leaves 472,
            // so the whole page is used instead.
            if (pageSize_ - reserved >= 480)
                usable_ = pageSize_ - reserved;
            encoding_ = be(header, 56, 4);
        }
        if (usable_ == 0)
            usable_ = pageSize_;
        // Counted from the file's real length, whatever the header says; 10000 bytes at 4096 a
        // page give 2, and the partial page is left out.
        pageCount_ = quint32(file_.size() / pageSize_);
        // Last, because the walk reads through page(), which needs the sizes and the count.
        if (isDatabase)
            readFreeList(be(header, 32, 4));
        return true;
    }

    quint32 count() const { return pageCount_; }
    bool isFree(quint32 page) const { return free_.contains(page); }

    // Page `number` (from 1), cut to the usable size; empty when it cannot be read.
    QByteArray page(quint32 number) {
        if (number < 1 || number > pageCount_ || !file_.seek(qint64(number - 1) * pageSize_))
            return {};
        QByteArray bytes = file_.read(pageSize_);
        if (bytes.size() != pageSize_)
            return {};
        // Callers check offsets against the size of this array, which keeps them out of the
        // reserved bytes.
        bytes.truncate(usable_);
        return bytes;
    }

    std::optional<QVariantList> record(const QByteArray& payload) const;
    std::optional<QByteArray> payloadOfCell(const QByteArray& page, int offset);

    // Reads a big-endian number of at most 4 bytes. It checks no bounds: the caller must have done
    // so.
    static quint32 be(const QByteArray& bytes, qsizetype at, int width) {
        quint32 value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    }

private:
    void readFreeList(quint32 trunk) {
        // Each trunk page lists leaf pages of the free list and names the next trunk; a chain
        // that loops or leaves the file ends the walk.
        while (trunk >= 1 && trunk <= pageCount_ && !free_.contains(trunk)) {
            free_.insert(trunk);
            const QByteArray bytes = page(trunk);
            if (bytes.isEmpty())
                return;
            const quint32 leaves = be(bytes, 4, 4);
            // A trunk of 4096 usable bytes has room for 4096 / 4 - 2 = 1022 leaf numbers; a larger
            // count means damage and ends the walk.
            if (leaves > quint32(usable_ / 4 - 2))
                return;
            for (quint32 i = 0; i < leaves; ++i)
                free_.insert(be(bytes, 8 + 4 * i, 4));
            trunk = be(bytes, 0, 4);
        }
    }

    QFile file_;
    int pageSize_ = 0;
    int usable_ = 0;
    quint32 encoding_ = 1;
    quint32 pageCount_ = 0;
    QSet<quint32> free_;
};

// SQLite's variable-length integer: 1 to 9 bytes, big-endian, 7 bits a byte but all 8 in the
// ninth. nullopt when it runs past `end`.
std::optional<quint64> varint(const QByteArray& bytes, qsizetype* at, qsizetype end) {
    // The bytes 0x81 0x00 give 1 * 128 + 0 = 128. *at is left just after the last byte read.
    quint64 value = 0;
    for (int i = 0; i < 9; ++i) {
        if (*at >= end)
            return std::nullopt;
        const auto byte = static_cast<unsigned char>(bytes[(*at)++]);
        if (i == 8)
            return (value << 8) | byte;
        value = (value << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0)
            return value;
    }
    return value;
}

std::optional<QByteArray> Pages::payloadOfCell(const QByteArray& page, int offset) {
    qsizetype at = offset;
    const auto total = varint(page, &at, page.size());
    // The second varint is the rowid, read only to step over it. The cap of 2 GiB stops a damaged
    // size before memory is taken for it.
    if (!total || !varint(page, &at, page.size()) || *total > quint64(1) << 31)
        return std::nullopt;
    const qint64 size = qint64(*total);
    // How much of the payload stays on the page, by the rule of the file format.
    const qint64 u = usable_;
    // With u = 4096, maxLocal is 4061 and minLocal 489. A payload of 5000 gives k = 489 + 4511 %
    // 4092 = 908, so 908 bytes stay and 4092 fill one overflow page. For 4500, k is 4500, over the
    // limit, so 489 stay.
    const qint64 maxLocal = u - 35;
    qint64 local = size;
    if (size > maxLocal) {
        const qint64 minLocal = (u - 12) * 32 / 255 - 23;
        const qint64 k = minLocal + (size - minLocal) % (u - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    const qint64 overflowBytes = local < size ? 4 : 0;
    if (at + local + overflowBytes > page.size())
        return std::nullopt;
    QByteArray payload = page.mid(at, local);
    quint32 next = overflowBytes ? be(page, at + local, 4) : 0;
    for (quint32 hops = 0; payload.size() < size; ++hops) {
        // No sound chain is longer than the file has pages, so one that loops ends here. One that
        // stops early names page 0, which reads as empty.
        if (hops >= pageCount_)
            return std::nullopt;
        const QByteArray overflow = this->page(next);
        if (overflow.size() < 4)
            return std::nullopt;
        payload += overflow.mid(4, qMin<qint64>(overflow.size() - 4, size - payload.size()));
        next = be(overflow, 0, 4);
    }
    return payload;
}

std::optional<QVariantList> Pages::record(const QByteArray& payload) const {
    qsizetype at = 0;
    const auto headerSize = varint(payload, &at, payload.size());
    // The stated size includes its own varint, so it cannot be less than the bytes just read.
    if (!headerSize || *headerSize > quint64(payload.size()) || *headerSize < quint64(at))
        return std::nullopt;
    const qsizetype headerEnd = qsizetype(*headerSize);
    QList<quint64> types;
    while (at < headerEnd) {
        const auto type = varint(payload, &at, headerEnd);
        // SQLite keeps types 10 and 11 for its own use, so they do not belong in a stored row.
        if (!type || *type == 10 || *type == 11)
            return std::nullopt;
        types.append(*type);
    }
    QVariantList values;
    qsizetype body = headerEnd;
    auto take = [&](qsizetype width) -> std::optional<QByteArray> {
        // Compared without adding: a damaged header can claim a width near the largest size.
        if (width < 0 || width > payload.size() - body)
            return std::nullopt;
        const QByteArray bytes = payload.mid(body, width);
        body += width;
        return bytes;
    };
    for (const quint64 type : types) {
        static constexpr int kIntegerWidth[] = {0, 1, 2, 3, 4, 6, 8};
        if (type == 0) {
            // An INTEGER PRIMARY KEY column is stored as NULL as well, since its value is the
            // rowid.
            values.append(QVariant());
        } else if (type <= 6) {
            const auto bytes = take(kIntegerWidth[type]);
            if (!bytes)
                return std::nullopt;
            // The bytes FF FE start at -1 and give -1 * 256 + 254 = -2.
            qint64 value = static_cast<signed char>((*bytes)[0]); // the sign comes first
            for (qsizetype i = 1; i < bytes->size(); ++i)
                value = value * 256 + static_cast<unsigned char>((*bytes)[i]);
            values.append(value);
        } else if (type == 7) {
            const auto bytes = take(8);
            if (!bytes)
                return std::nullopt;
            quint64 bits = 0;
            for (const char c : *bytes)
                bits = (bits << 8) | static_cast<unsigned char>(c);
            double value = 0;
            std::memcpy(&value, &bits, sizeof value);
            values.append(value);
        } else if (type == 8 || type == 9) {
            // Types 8 and 9 are the constants 0 and 1 and take no bytes in the body.
            values.append(qint64(type - 8));
        } else {
            // Odd types are text, even ones blobs: 23 is text of (23 - 13) / 2 = 5 bytes, 18 a
            // blob of 3.
            const bool text = type % 2 == 1;
            const auto bytes = take(qsizetype((type - (text ? 13 : 12)) / 2));
            if (!bytes)
                return std::nullopt;
            if (!text) {
                values.append(*bytes);
            } else if (encoding_ == 2 || encoding_ == 3) {
                QByteArray units = *bytes;
                if (encoding_ == 3)
                    for (qsizetype i = 0; i + 1 < units.size(); i += 2)
                        std::swap(units[i], units[i + 1]);
                values.append(QString::fromUtf16(
                    reinterpret_cast<const char16_t*>(units.constData()), units.size() / 2));
            } else {
                values.append(QString::fromUtf8(*bytes));
            }
        }
    }
    return values;
}

} // namespace

QList<QVariantList> recordsOnTableLeaves(const QString& path) {
    QList<QVariantList> records;
    Pages pages(path);
    if (!pages.open())
        return records;
    for (quint32 number = 1; number <= pages.count(); ++number) {
        // Pages on the free list can still hold rows that were deleted, which must not come back.
        if (pages.isFree(number))
            continue;
        const QByteArray page = pages.page(number);
        // On page 1 the b-tree header follows the file header, yet cell offsets still count from
        // the start of the page.
        const int header = number == 1 ? kHeaderSize : 0;
        if (page.size() < header + 8 || static_cast<unsigned char>(page[header]) != kTableLeaf)
            continue;
        const quint32 cells = Pages::be(page, header + 3, 2);
        const qsizetype pointers = header + 8;
        if (pointers + 2 * qsizetype(cells) > page.size())
            continue;
        for (quint32 cell = 0; cell < cells; ++cell) {
            const quint32 offset = Pages::be(page, pointers + 2 * cell, 2);
            // An offset into the header or the pointer array, or past the page, cannot be a cell;
            // the others on the page are still read.
            if (offset < pointers + 2 * cells || offset >= quint32(page.size()))
                continue;
            const auto payload = pages.payloadOfCell(page, int(offset));
            if (!payload)
                continue;
            if (auto values = pages.record(*payload))
                records.append(std::move(*values));
        }
    }
    return records;
}

} // namespace numbrook
