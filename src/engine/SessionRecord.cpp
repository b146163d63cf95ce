#include "engine/SessionRecord.h"

#include <algorithm>

namespace numbrook {

namespace {

bool keptInName(char16_t c) {
    // C0, DEL and C1.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return false;
    // Left-to-right and right-to-left embeddings, pop and overrides; the isolates.
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return false;
    switch (c) {
    case 0x200E: // left-to-right mark
    case 0x200F: // right-to-left mark
    case 0x061C: // Arabic letter mark
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return false;
    default:
        return true;
    }
}

} // namespace

QString pupilKey(const QString& name) {
    // Case folding can undo a composition (and a pasted name may come decomposed), so the
    // normal form is taken last: "Be\u0301n" and "BÉN" are then one pupil.
    return storedName(name).toCaseFolded().normalized(QString::NormalizationForm_C);
}

QString storedName(const QString& typed) {
    QString kept;
    kept.reserve(std::min(typed.size(), kStoredNameLength * 2));
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        if (c.isHighSurrogate() && i + 1 < typed.size() && typed.at(i + 1).isLowSurrogate()) {
            kept += c;
            kept += typed.at(++i);
        } else if (!c.isSurrogate() && keptInName(c.unicode())) {
            kept += c;
        }
    }
    kept = kept.trimmed();
    if (kept.size() > kStoredNameLength) {
        const bool splitsAPair = kept.at(kStoredNameLength - 1).isHighSurrogate();
        kept.truncate(kStoredNameLength - (splitsAPair ? 1 : 0));
        kept = kept.trimmed();
    }
    return kept;
}

} // namespace numbrook
