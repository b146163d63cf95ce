// Arbitrary bytes as the settings file: first straight through the reader, then as the real file
// "ini" that a session start loads, in whatever the input chooses to stand in the file's place.
// The reader must give three finite values within the storable range or refuse the file; the
// loader must use a readable regular file untouched, replace a plain one it cannot read by the
// defaults, and leave links, pipes and what they lead to exactly as they were.
//
// An input is three choice bytes and the file's bytes:
//   [0] what stands at "ini": a regular file, a link to one, a pipe a program keeps feeding, a
//       link to such a pipe, or a link to nowhere;
//   [1] a run of blanks inserted into the bytes (0: none; tab or space, up to some 5 KiB, so
//       runs longer than the reader's chunks are met);
//   [2] where in the bytes the run goes.
#include "FuzzCheck.h"
#include "SessionCountOracle.h"
#include "SettingsFileFixture.h"
#include "engine/SessionSettings.h"
#include "engine/SessionSettingsStore.h"
#include "engine/SettingsCodec.h"
#include "platform/SettingsFile.h"

#include <cmath>
#include <cstdint>
#include <optional>

using namespace numbrook;
using namespace numbrook::fuzzing;
using numbrook::testing::servableCount;
using numbrook::testing::servedCount;

namespace {

// Stated here rather than taken from the codec, so a change of the codec's limit shows.
constexpr double kStorableMagnitude = 10'000'000;
const QByteArray kDefaultsLine = QByteArrayLiteral("1,9,50\r\n");

enum class Presentation { Regular, LinkToRegular, FedPipe, LinkToFedPipe, DanglingLink };
constexpr int kPresentations = 5;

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

QByteArray withBlanks(const QByteArray& bytes, std::uint8_t run, std::uint8_t where) {
    const qsizetype length = qsizetype(run & 0x7f) * 41;
    if (length == 0)
        return bytes;
    const qsizetype at = bytes.size() * where / 256;
    return bytes.left(at) + QByteArray(length, (run & 0x80) ? '\t' : ' ') + bytes.sliced(at);
}

SessionSettings load() {
    SettingsFile file(workDirectory());
    const SessionSettings used = LoadSessionSettings(file);
    require(servableCount(used.count), "the session cannot serve the count", describe(used));
    return used;
}

void requireStoredUsed(const SessionSettings& used, const SessionSettings& stored) {
    require(used.smallest == stored.smallest && used.largest == stored.largest &&
                used.count == servedCount(stored.count),
            "the session does not use the stored values", describe(used));
}

void requireDefaultsUsed(const SessionSettings& used) {
    require(sameSettings(used, SessionSettings{}), "the defaults are not used", describe(used));
}

void checkRegular(const QByteArray& bytes) {
    writeIni(bytes);
    const auto stored = decodeSettings(bytes);
    const SessionSettings used = load();
    const QByteArray after = readIni();
    if (stored) {
        require(after == bytes, "a readable settings file was rewritten");
        requireStoredUsed(used, *stored);
    } else {
        require(after == kDefaultsLine, "an unreadable file was not replaced by the defaults",
                hexOf(after));
        requireDefaultsUsed(used);
    }
    require(entryCount(workDirectory()) == 2, "a save left more than the file behind");
}

// The link's target is used when it holds settings and is never written by a load; a save
// that the pupil asked for replaces the target and leaves the link.
void checkLinkToRegular(const QByteArray& bytes) {
    writeOther(bytes);
    linkIniTo(otherPath());
    const auto stored = decodeSettings(bytes);
    const SessionSettings used = load();
    require(iniKind() == EntryKind::Link, "the link was replaced");
    require(readOther() == bytes, "a load wrote through the link");
    if (stored)
        requireStoredUsed(used, *stored);
    else
        requireDefaultsUsed(used);

    SettingsFile file(workDirectory());
    const WriteResult saved = SaveSessionSettings(file, used.smallest, used.largest, used.count);
    require(saved.ok, "a save through a link to a file failed",
            [&] { return saved.error.toUtf8(); });
    require(iniKind() == EntryKind::Link, "a save replaced the link");
    require(readOther() == encodeSettings(used), "a save did not reach the link's file",
            hexOf(readOther()));
    require(entryCount(elsewhereDirectory()) == 1, "a save left more than the file behind");
}

// A pipe is never read from, never waited on, and never replaced: a regression that waits on it
// is caught as a timeout.
void checkFedPipe(const QByteArray& bytes, bool linked) {
    FedPipe pipe(linked ? otherPath() : iniPath(), bytes);
    if (linked)
        linkIniTo(otherPath());
    requireDefaultsUsed(load());
    SettingsFile file(workDirectory());
    require(!SaveSessionSettings(file, 5, 20, 10).ok, "a save into a pipe was reported as done");
    require(iniKind() == (linked ? EntryKind::Link : EntryKind::Pipe), "the pipe was replaced");
    require(pipe.unread() == bytes, "bytes were taken from the pipe");
    require(entryCount(workDirectory()) == 2, "something was written beside a pipe");
}

void checkDanglingLink() {
    linkIniTo(otherPath());
    requireDefaultsUsed(load());
    require(iniKind() == EntryKind::Link, "the link was replaced");
    require(entryCount(elsewhereDirectory()) == 0, "a load made the file a link names");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const QByteArray bytes = withBlanks(
        QByteArray(reinterpret_cast<const char*>(data) + 3, static_cast<qsizetype>(size - 3)),
        data[1], data[2]);
    checkReader(bytes);

    clearWorkDirectory();
    switch (static_cast<Presentation>(data[0] % kPresentations)) {
    case Presentation::Regular:
        checkRegular(bytes);
        break;
    case Presentation::LinkToRegular:
        checkLinkToRegular(bytes);
        break;
    case Presentation::FedPipe:
        checkFedPipe(bytes, false);
        break;
    case Presentation::LinkToFedPipe:
        checkFedPipe(bytes, true);
        break;
    case Presentation::DanglingLink:
        checkDanglingLink();
        break;
    }
    return 0;
}
