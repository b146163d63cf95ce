#include "engine/ReinitialDialog.h"

#include "engine/NumberText.h"
#include "engine/SessionSettings.h"
#include "engine/SessionSettingsStore.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <optional>

namespace numbrook {

namespace {

constexpr double kLowestBound = -999;
constexpr double kHighestBound = 999;

QString translated(const char* text) {
    return QCoreApplication::translate("numbrook::ReinitialDialog", text);
}

const char* const kLargestPrompt = QT_TRANSLATE_NOOP(
    "numbrook::ReinitialDialog",
    "Numbrook randomly displays math problems with numbers between the largest and smallest "
    "number that you enter now.\n"
    "Enter the largest number, between -999 and 999, then select OK to continue.");
// The largest number goes right after the two blanks.
const char* const kSmallestPrompt = QT_TRANSLATE_NOOP(
    "numbrook::ReinitialDialog",
    "Enter the smallest number, between -999 and  %1, then select OK to continue.");
// The fewest and the most problems a session may have.
const char* const kCountPrompt = QT_TRANSLATE_NOOP(
    "numbrook::ReinitialDialog", "HOW MANY MATH PROBLEMS DO YOU WANT TO DO IN THIS "
                                 "SESSION?  ENTER NUMBER BETWEEN %1 AND %2.");

// The floored answer, or nullopt when the pupil cancelled or left the box empty.
std::optional<double> askWholeNumber(InputBoxService& inputBoxes, const QString& prompt,
                                     const QString& title, const QString& defaultText) {
    for (;;) {
        const QString answer = inputBoxes.ask(prompt, title, defaultText);
        if (answer.trimmed().isEmpty())
            return std::nullopt;
        if (const auto value = parseNumberText(answer))
            return std::floor(*value);
    }
}

double clampToRange(double value) {
    return std::clamp(value, kLowestBound, kHighestBound);
}

} // namespace

ReinitialResult ReinitialDialog(const QString& title, InputBoxService& inputBoxes,
                                MessageBoxService& messageBoxes, SettingsStorage& storage) {
    const auto largestAnswer =
        askWholeNumber(inputBoxes, translated(kLargestPrompt), title, QStringLiteral("9"));
    if (!largestAnswer)
        return {};
    const double largest = clampToRange(*largestAnswer);

    const QString smallestPrompt = translated(kSmallestPrompt).arg(plainDecimal(largest));
    const auto smallestAnswer =
        askWholeNumber(inputBoxes, smallestPrompt, title, QStringLiteral("1"));
    if (!smallestAnswer)
        return {};
    const double smallest = clampToRange(*smallestAnswer);

    const QString countPrompt = translated(kCountPrompt).arg(1).arg(kMaxProblemsPerSession);
    const auto countAnswer =
        askWholeNumber(inputBoxes, countPrompt, title, QString::number(kDefaultProblemsPerSession));
    if (!countAnswer)
        return {};
    const double count = servableProblemCount(*countAnswer);

    const WriteResult saved = SaveSessionSettings(storage, smallest, largest, count);
    if (!saved.ok) {
        messageBoxes.show(QCoreApplication::translate("numbrook::ReinitialDialog",
                                                      "The settings could not be saved: %1")
                              .arg(saved.error),
                          MessageButtons::Ok, title);
        return {ReinitialOutcome::SaveFailed, count};
    }
    return {ReinitialOutcome::Saved, count};
}

} // namespace numbrook
