#pragma once

#include <QString>
#include <QTime>
#include <array>

namespace numbrook {

inline constexpr int kPoolRows = 50;
inline constexpr int kPoolLastColumn = 4;

// One problem: column 0 is the question text, columns 1..4 the correct answer and the three
// distractors. A row that has not been built is empty.
struct PoolRow {
    QString question;
    std::array<double, 4> numbers{}; // columns 1..4
    bool built = false;

    double column(int index) const { return numbers.at(static_cast<std::size_t>(index - 1)); }
    double correctAnswer() const { return numbers[0]; }
};

using QuestionPool = std::array<PoolRow, kPoolRows>;

// Operation indexes 1..4 as the operation-choice screen numbers its boxes.
enum class Operation : int { Addition = 1, Subtraction = 2, Multiplication = 3, Division = 4 };

// The values that outlive any one screen. Every screen reads and writes the parts it owns.
struct ProgramState {
    QString productTitle;
    QString versionText;
    QString programDirectory;

    std::array<int, 5> operationSelected{}; // indexes 1..4; index 0 unused
    double problemsPerSession = 50;

    QuestionPool questionPool{};
    int poolSize = 0;
    double lastColumn = 0;
    int questionNumber = 0;
    int rightAnswerCount = 0;
    bool poolRebuildPending = false;
    QTime sessionStart;
    bool soundOn = false;

    // The card on screen.
    int currentRow = 0;
    int correctPosition = 1;
    bool answered = false;
    int startColumn = 1;
    int tickCount = 0;
};

inline const QString kProductTitle = QStringLiteral("NUMBROOK ");
inline const QString kVersionText = QStringLiteral(" VER. 4.00");

} // namespace numbrook
