#include "engine/SessionSettingsStore.h"

#include "engine/SettingsCodec.h"

#include <QCoreApplication>

namespace numbrook {

namespace {

WriteResult saveSettings(SettingsStorage& storage, const SessionSettings& settings,
                         LinkHandling links) {
    for (const double value : {settings.smallest, settings.largest, settings.count}) {
        if (!isStorableSettingsValue(value))
            return {false, QCoreApplication::translate("numbrook::SessionSettingsStore",
                                                       "the value %1 is out of range")
                               .arg(value)};
    }
    return storage.write(encodeSettings(settings), links);
}

} // namespace

SessionSettings LoadSessionSettings(SettingsStorage& storage) {
    const StoredFile found = storage.read();
    std::optional<SessionSettings> stored;
    if (found.content)
        stored = decodeSettings(*found.content);

    if (!stored) {
        const SessionSettings defaults;
        // Only a missing file or a plain file of our own is replaced. A link may lead to
        // someone else's file, and a pipe or device is nothing to put settings in. A failed
        // write changes nothing for this session: the defaults are used either way.
        if (found.kind == StoredFileKind::Missing || found.kind == StoredFileKind::Plain)
            saveSettings(storage, defaults, LinkHandling::Refuse);
        return defaults;
    }

    stored->count = servableProblemCount(stored->count);
    return *stored;
}

WriteResult SaveSessionSettings(SettingsStorage& storage, double smallest, double largest,
                                double count) {
    // The pupil asked for this save: a link set up in the file's place is honoured.
    return saveSettings(storage, {smallest, largest, count}, LinkHandling::Follow);
}

} // namespace numbrook
