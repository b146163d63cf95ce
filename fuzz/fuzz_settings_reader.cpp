// Arbitrary bytes as the settings file: first straight through the reader, then as the real file
// "ini" that a session start loads. The reader must give three finite values within the storable
// range or refuse the file; the loader must use a readable file untouched and replace any other
// by the defaults.
#include "FuzzCheck.h"
#include "SettingsFileFixture.h"
#include "engine/ProgramState.h"
#include "setup/SessionSettings.h"
#include "setup/SessionSettingsStore.h"
#include "setup/SettingsCodec.h"
#include "setup/SettingsFile.h"

#include <cmath>
#include <cstdint>
#include <optional>

using namespace numbrook;
using numbrook::fuzzing::fail;
using numbrook::fuzzing::readIni;
using numbrook::fuzzing::require;
using numbrook::fuzzing::workDirectory;
using numbrook::fuzzing::writeIni;

namespace {

// Stated here rather than taken from the codec, so a change of the codec's limit shows.
constexpr double kStorableMagnitude = 10'000'000;
const QByteArray kDefaultsLine = QByteArrayLiteral("1,9,50\r\n");

bool storable(double value) {
    return std::isfinite(value) && std::fabs(value) <= kStorableMagnitude;
}

bool sameSettings(const SessionSettings& a, const SessionSettings& b) {
    return a.smallest == b.smallest && a.largest == b.largest && a.count == b.count;
}

// The detail of a failed check: the three values in full precision.
auto describe(const SessionSettings& s) {
    return [s] {
        return QByteArray::number(s.smallest, 'g', 17) + ' ' +
               QByteArray::number(s.largest, 'g', 17) + ' ' + QByteArray::number(s.count, 'g', 17);
    };
}

auto hexOf(const QByteArray& bytes) {
    return [&bytes] { return bytes.left(64).toHex(); };
}

std::optional<SessionSettings> checkedDecode(const QByteArray& bytes) {
    const auto settings = decodeSettings(bytes);
    if (!settings)
        return std::nullopt;
    for (const double value : {settings->smallest, settings->largest, settings->count})
        require(storable(value), "the reader gave a value outside the storable range",
                describe(*settings));
    return settings;
}

void checkReader(const QByteArray& bytes) {
    const auto settings = checkedDecode(bytes);
    if (!settings)
        return;

    // What the writer makes of the values reads back as the same values.
    const QByteArray written = encodeSettings(*settings);
    const auto back = checkedDecode(written);
    require(back && sameSettings(*back, *settings), "written values do not read back",
            hexOf(written));

    // Only the first three values count: more lines after them change nothing.
    const auto extended = checkedDecode(bytes + "\nx,y\r\n7,8,9\r\n");
    require(extended && sameSettings(*extended, *settings),
            "text after the three values changed them", describe(*settings));
}

void checkLoader(const QByteArray& bytes) {
    writeIni(bytes);
    const auto stored = decodeSettings(bytes);

    ProgramState state;
    state.problemsPerSession = -1; // shows whether the loader set it
    SettingsFile file(workDirectory());
    const SessionSettings used = LoadSessionSettings(state, file);
    const QByteArray after = readIni();

    require(state.problemsPerSession == used.count, "the count used is not the program's count");
    require(used.count >= 1 && used.count <= 50 && used.count == std::floor(used.count),
            "the session cannot serve the count", describe(used));
    if (stored) {
        require(after == bytes, "a readable settings file was rewritten");
        const double whole = std::floor(stored->count);
        const double servable = whole >= 1 && whole <= 50 ? whole : 50;
        require(used.smallest == stored->smallest && used.largest == stored->largest &&
                    used.count == servable,
                "the session does not use the stored values", describe(used));
    } else {
        require(after == kDefaultsLine, "an unreadable file was not replaced by the defaults",
                hexOf(after));
        require(sameSettings(used, SessionSettings{}), "the defaults are not used", describe(used));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkReader(bytes);
    checkLoader(bytes);
    return 0;
}
