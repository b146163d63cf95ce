#include "setup/SessionSettingsStore.h"

#include "setup/SettingsCodec.h"

namespace numbrook {

SessionSettings LoadSessionSettings(ProgramState& state, SettingsFile& file) {
    std::optional<SessionSettings> stored;
    if (const auto bytes = file.read())
        stored = decodeSettings(*bytes);

    if (!stored) {
        const SessionSettings defaults;
        // A failed write changes nothing for this session: the defaults are used either way.
        SaveSessionSettings(file, defaults.smallest, defaults.largest, defaults.count);
        state.problemsPerSession = defaults.count;
        return defaults;
    }

    stored->count = servableProblemCount(stored->count);
    state.problemsPerSession = stored->count;
    return *stored;
}

WriteResult SaveSessionSettings(SettingsFile& file, double smallest, double largest, double count) {
    for (const double value : {smallest, largest, count}) {
        if (!isStorableSettingsValue(value))
            return {false, QStringLiteral("the value %1 is out of range").arg(value)};
    }
    return file.write(encodeSettings({smallest, largest, count}));
}

} // namespace numbrook
