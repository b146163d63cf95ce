#pragma once

#include "engine/QuestionPool.h"

#include <QString>
#include <QTime>
#include <array>

namespace numbrook {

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
