#include "engine/DrillSession.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace numbrook {

int chooseUnaskedRow(const RowMarks& asked, int poolSize, RandomSource& random) {
    const int rows = std::clamp(poolSize, 0, kPoolRows);
    // A source that breaks [0, 1) must still name a row the pool has.
    const int lastRow = std::max(rows - 1, 0);
    int row = 0;
    for (int draw = 0; draw < kMaxRowDraws; ++draw) {
        row = std::clamp(static_cast<int>(std::floor(random.uniform() * rows)), 0, lastRow);
        if (!asked[static_cast<std::size_t>(row)])
            return row;
    }
    for (int unasked = 0; unasked < rows; ++unasked) {
        if (!asked[static_cast<std::size_t>(unasked)])
            return unasked;
    }
    return row;
}

AnswerLayout rotateAnswers(RandomSource& random) {
    const int s = static_cast<int>(std::floor(4 * random.uniform()));
    AnswerLayout layout;
    layout.correctPosition = 1 - s;
    if (layout.correctPosition == 0)
        layout.correctPosition = 4;
    else if (layout.correctPosition < 0)
        layout.correctPosition += 4;

    int column = s + 1;
    layout.columns[0] = column;
    for (std::size_t i = 1; i < layout.columns.size(); ++i) {
        column += 1;
        if (column > 4)
            column = 1;
        layout.columns[i] = column;
    }
    return layout;
}

AnswerOutcome judgeAnswer(int position, int correctPosition, bool answeredBefore) {
    return {position == correctPosition, !answeredBefore};
}

bool sessionOver(int questionNumber, double problemsPerSession) {
    return questionNumber >= problemsPerSession + 1;
}

DrillSession::DrillSession(QuestionPool pool, double problemsPerSession, int poolSize)
    : pool_(std::move(pool)), problemsPerSession_(problemsPerSession),
      poolSize_(std::clamp(poolSize, 1, kPoolRows)) {}

const Card& DrillSession::dealNextCard(RandomSource& random) {
    random.reseed();
    card_ = Card{};
    const int repeat = questionNumber_ - 1 - poolSize_;
    card_.row = repeat >= 0 && repeat < repeats_ ? poolSize_ + repeat
                                                 : chooseUnaskedRow(asked_, poolSize_, random);
    asked_[static_cast<std::size_t>(card_.row)] = true;

    const PoolRow& row = pool_.at(static_cast<std::size_t>(card_.row));
    card_.question = row.question;
    card_.operation = row.operation;
    card_.left = row.left;
    card_.right = row.right;
    const AnswerLayout layout = rotateAnswers(random);
    card_.correctPosition = layout.correctPosition;
    card_.startColumn = layout.columns[0];
    for (std::size_t i = 0; i < layout.columns.size(); ++i)
        card_.answers[i] = row.column(layout.columns[i]);
    return card_;
}

AnswerOutcome DrillSession::answer(int position) {
    const AnswerOutcome outcome = judgeAnswer(position, card_.correctPosition, card_.answered);
    if (outcome.counted) {
        card_.answered = true;
        if (outcome.right)
            rightAnswers_ += 1;
        else if (repeatMissed_ && !cardIsRepeat() && poolSize_ + repeats_ < kPoolRows) {
            PoolRow& again = pool_.at(static_cast<std::size_t>(poolSize_ + repeats_));
            again = pool_.at(static_cast<std::size_t>(card_.row));
            repeats_ += 1;
            problemsPerSession_ += 1;
        }
    }
    return outcome;
}

NextOutcome DrillSession::advance() {
    questionNumber_ += 1;
    return sessionOver(questionNumber_, problemsPerSession_) ? NextOutcome::SessionOver
                                                             : NextOutcome::NextCard;
}

} // namespace numbrook
