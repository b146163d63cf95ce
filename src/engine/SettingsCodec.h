#pragma once

#include "engine/SessionSettings.h"

#include <QByteArray>
#include <optional>

namespace numbrook {

// Beyond this a hand-edited range would make problems whose numbers a double no longer holds
// exactly (products of two operands must stay below 2^53).
inline constexpr double kLargestStoredMagnitude = 10'000'000;

bool isStorableSettingsValue(double value);

// One line "smallest,largest,count" in plain decimals, ended by CR LF.
QByteArray encodeSettings(const SessionSettings& settings);

// Reads the first three values, each ended by a comma or a line end (CR LF, LF or CR; the end
// of the data ends the last one too), blanks around each ignored; anything after the third is
// ignored. Fewer than three values, or one that is not a finite number within the storable
// range, gives nullopt. The count comes back as written: serving it is the loader's business.
std::optional<SessionSettings> decodeSettings(const QByteArray& bytes);

} // namespace numbrook
