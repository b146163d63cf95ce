#include "engine/ReinitialDialog.h"

#include "engine/NumberText.h"
#include "engine/SessionSettings.h"
#include "engine/SessionSettingsStore.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace numbrook {

namespace {

constexpr double kLowestBound = -999;
constexpr double kHighestBound = 999;

const QString kLargestPrompt = QStringLiteral(
    "Numbrook randomly displays math problems with numbers between the largest and smallest "
    "number that you enter now.\n"
    "Enter the largest number, between -999 and 999, then select OK to continue.");
const QString kSmallestPromptStart =
    QStringLiteral("Enter the smallest number, between -999 and  ");
const QString kSmallestPromptEnd = QStringLiteral(", then select OK to continue.");
const QString kCountPrompt = QStringLiteral("HOW MANY MATH PROBLEMS DO YOU WANT TO DO IN THIS "
                                            "SESSION?  ENTER NUMBER BETWEEN 1 AND 50.");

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
        askWholeNumber(inputBoxes, kLargestPrompt, title, QStringLiteral("9"));
    if (!largestAnswer)
        return {};
    const double largest = clampToRange(*largestAnswer);

    const QString smallestPrompt =
        kSmallestPromptStart + plainDecimal(largest) + kSmallestPromptEnd;
    const auto smallestAnswer =
        askWholeNumber(inputBoxes, smallestPrompt, title, QStringLiteral("1"));
    if (!smallestAnswer)
        return {};
    const double smallest = clampToRange(*smallestAnswer);

    const auto countAnswer = askWholeNumber(inputBoxes, kCountPrompt, title, QStringLiteral("50"));
    if (!countAnswer)
        return {};
    const double count = servableProblemCount(*countAnswer);

    const WriteResult saved = SaveSessionSettings(storage, smallest, largest, count);
    if (!saved.ok) {
        messageBoxes.show(QStringLiteral("The settings could not be saved: ") + saved.error,
                          MessageButtons::Ok, title);
        return {ReinitialOutcome::SaveFailed, count};
    }
    return {ReinitialOutcome::Saved, count};
}

} // namespace numbrook
