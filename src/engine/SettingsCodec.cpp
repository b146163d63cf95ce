#include "engine/SettingsCodec.h"

#include "engine/NumberText.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace numbrook {

namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The file is written in the C locale; reading it must not depend on the user's locale.
std::optional<double> readValue(QByteArrayView field) {
    const QByteArray trimmed = field.toByteArray().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(QString::fromLatin1(trimmed), &ok);
    if (!ok || !isStorableSettingsValue(value))
        return std::nullopt;
    return value;
}

} // namespace

bool isStorableSettingsValue(double value) {
    return std::isfinite(value) && std::fabs(value) <= kLargestStoredMagnitude;
}

QByteArray encodeSettings(const SessionSettings& settings) {
    const QString line = plainDecimal(settings.smallest) + QLatin1Char(',') +
                         plainDecimal(settings.largest) + QLatin1Char(',') +
                         plainDecimal(settings.count) + QLatin1String("\r\n");
    return line.toLatin1();
}

std::optional<SessionSettings> decodeSettings(const QByteArray& bytes) {
    QByteArrayView rest(bytes);
    // Editors that save as UTF-8 often put a byte-order mark in front of the first value.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);

    std::array<double, 3> values{};
    for (double& value : values) {
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != ',' && !isLineEnd(rest[end]))
            ++end;
        const auto parsed = readValue(rest.first(end));
        if (!parsed)
            return std::nullopt;
        value = *parsed;

        if (end < rest.size() && rest[end] == '\r' && end + 1 < rest.size() &&
            rest[end + 1] == '\n')
            ++end;
        rest = end < rest.size() ? rest.sliced(end + 1) : QByteArrayView();
    }
    return SessionSettings{values[0], values[1], values[2]};
}

} // namespace numbrook
