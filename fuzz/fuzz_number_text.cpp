// Arbitrary text typed into the Re-initial dialog's boxes, one answer a line. Each answer goes
// through the text-to-number conversion in several locales, and the whole list answers one run
// of the dialog on a real settings file. Afterwards the file holds one line of three whole
// numbers in the dialog's ranges, the ones the answers call for, or it is unchanged.
#include "FuzzCheck.h"
#include "ScriptedDialogs.h"
#include "SessionCountOracle.h"
#include "SettingsFileFixture.h"
#include "engine/NumberText.h"
#include "engine/ReinitialDialog.h"
#include "engine/SettingsCodec.h"
#include "platform/SettingsFile.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

using namespace numbrook;
using numbrook::fuzzing::fail;
using numbrook::fuzzing::readIni;
using numbrook::fuzzing::require;
using numbrook::fuzzing::workDirectory;
using numbrook::fuzzing::writeIni;
using numbrook::testing::keptRangeValue;
using numbrook::testing::ScriptedInputBoxes;
using numbrook::testing::ScriptedMessageBoxes;
using numbrook::testing::servedCount;

namespace {

const QByteArray kOldFile = QByteArrayLiteral("3,4,5\r\n");

// Decimal commas, a minus sign that is not '-', digits that are not ASCII, an apostrophe as
// group separator, and the C locale every answer falls back to.
const std::array<QLocale, 5>& locales() {
    static const std::array<QLocale, 5> all = {
        QLocale::c(),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::Swedish, QLocale::Sweden),
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale(QLocale::German, QLocale::Switzerland),
    };
    return all;
}

auto utf8Of(const QString& text) {
    return [&text] { return text.toUtf8(); };
}

auto hexOf(const QByteArray& bytes) {
    return [&bytes] { return bytes.toHex(); };
}

bool hasDigit(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// inC: the text read in the C locale, which every locale falls back to.
void checkConversion(const QString& text, const QLocale& locale, const std::optional<double>& inC) {
    const auto value = parseNumberText(text, locale);
    if (!value) {
        require(!inC, "a number in the C locale is refused in another", utf8Of(text));
        return;
    }
    require(!text.trimmed().isEmpty(), "an empty answer gave a number");
    require(!std::isnan(*value), "an answer gave NaN", utf8Of(text));
    require(std::isfinite(*value) || hasDigit(text), "a word gave an infinity", utf8Of(text));

    // The dialog's floor and clamp give a whole number in range, written plainly so it reads back.
    const double whole = keptRangeValue(std::floor(*value));
    const QString written = plainDecimal(whole);
    require(written == QString::number(static_cast<int>(whole)),
            "a clamped answer is not written as a plain whole number", utf8Of(written));
    require(parseNumberText(written, locale) == whole, "a written answer does not read back",
            utf8Of(written));
}

// The dialog as the pupil sees it: each box takes the next answer; a blank answer (or running
// out of answers, which the scripted box answers with Cancel) stops it; an answer that is no
// number asks again. The conversion is the program's own, in the user's locale.
struct ExpectedRun {
    std::optional<std::array<double, 3>> values; // smallest, largest, count; none: cancelled
};

ExpectedRun expectedRun(const std::vector<QString>& answers) {
    std::size_t next = 0;
    const auto wholeAnswer = [&]() -> std::optional<double> {
        while (next < answers.size()) {
            const QString& answer = answers[next++];
            if (answer.trimmed().isEmpty())
                return std::nullopt;
            if (const auto value = parseNumberText(answer))
                return std::floor(*value);
        }
        return std::nullopt;
    };

    const auto largest = wholeAnswer();
    if (!largest)
        return {};
    const auto smallest = wholeAnswer();
    if (!smallest)
        return {};
    const auto count = wholeAnswer();
    if (!count)
        return {};
    return {std::array<double, 3>{keptRangeValue(*smallest), keptRangeValue(*largest),
                                  servedCount(*count)}};
}

QByteArray wholeNumberLine(const std::array<double, 3>& values) {
    QByteArray line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += ',';
        line += QByteArray::number(static_cast<int>(values[i]));
    }
    return line + "\r\n";
}

void checkDialog(const std::vector<QString>& answers) {
    static bool fileIsOld = false;
    if (!fileIsOld)
        writeIni(kOldFile);
    fileIsOld = true;

    ScriptedInputBoxes inputs;
    for (const QString& answer : answers)
        inputs.answers.push_back(answer);
    ScriptedMessageBoxes messages;
    SettingsFile file(workDirectory());

    const ReinitialResult result =
        ReinitialDialog(QStringLiteral("NUMBROOK "), inputs, messages, file);
    const QByteArray after = readIni();
    const ExpectedRun expected = expectedRun(answers);

    switch (result.outcome) {
    case ReinitialOutcome::Cancelled:
        require(!expected.values, "the dialog stopped although every answer was given");
        require(after == kOldFile, "a cancelled dialog changed the file", hexOf(after));
        require(!result.problemsPerSession, "a cancelled dialog gave a count");
        require(messages.shown.empty(), "a cancelled dialog showed a message");
        return;
    case ReinitialOutcome::SaveFailed:
        fail("the dialog made values the settings file refuses", after.toHex());
    case ReinitialOutcome::Saved:
        break;
    }
    fileIsOld = false;

    require(expected.values.has_value(), "the dialog saved without three answers");
    require(after == wholeNumberLine(*expected.values),
            "the file does not hold the answers floored and clamped", hexOf(after));
    const auto stored = decodeSettings(after);
    require(stored && result.problemsPerSession && stored->count == *result.problemsPerSession,
            "the file's count is not the program's count", hexOf(after));

    // The smallest-number box names the largest number as it was stored.
    const QByteArray largest = QByteArray::number(static_cast<int>((*expected.values)[1]));
    const QString smallestPrompt = QStringLiteral("Enter the smallest number, between -999 and  ") +
                                   QString::fromLatin1(largest) +
                                   QStringLiteral(", then select OK to continue.");
    require(std::any_of(inputs.asked.begin(), inputs.asked.end(),
                        [&](const auto& box) { return box.prompt == smallestPrompt; }),
            "the smallest-number box does not carry the largest number", [&] { return largest; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // A one-line box cannot hold a line feed, so it separates the answers.
    std::vector<QString> answers;
    for (const QByteArray& line : bytes.split('\n'))
        answers.push_back(QString::fromUtf8(line));

    // The dialog below converts in the user's locale (German under ctest).
    for (const QString& answer : answers) {
        const auto inC = parseNumberText(answer, QLocale::c());
        for (const QLocale& locale : locales())
            checkConversion(answer, locale, inC);
    }
    checkDialog(answers);
    return 0;
}
