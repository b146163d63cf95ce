#pragma once

#include "engine/QuestionPool.h"
#include "platform/RandomSource.h"

#include <QString>
#include <array>

namespace numbrook {

// Which pool rows a session has asked.
using RowMarks = std::array<bool, kPoolRows>;

// A session never asks more cards than the pool holds, so an unasked row is always left; the
// bound only keeps a broken random source from hanging the drill.
inline constexpr int kMaxRowDraws = 100'000;

// The row of the next card among the pool's first poolSize rows (a practice pool holds fewer
// than 50): floor(u × poolSize) drawn until it names an unasked row; after kMaxRowDraws draws
// that did not, the first unasked row; with every row asked, the last row drawn.
int chooseUnaskedRow(const RowMarks& asked, int poolSize, RandomSource& random);

// Where a card's four answers go. One draw s = floor(4u) puts pool column s + 1 at A and the
// others after it in the cyclic order 1, 2, 3, 4, so the right answer (column 1) lands at
// position 1 − s wrapped into 1..4.
struct AnswerLayout {
    int correctPosition = 1;      // 1..4 = A..D
    std::array<int, 4> columns{}; // the pool column shown at A, B, C, D
};
AnswerLayout rotateAnswers(RandomSource& random);

struct AnswerOutcome {
    bool right = false;
    // Whether this is the card's first answer, the only one that counts.
    bool counted = false;
    friend bool operator==(const AnswerOutcome&, const AnswerOutcome&) = default;
};
AnswerOutcome judgeAnswer(int position, int correctPosition, bool answeredBefore);

// After NEXT QUESTION has counted the card on: whether that was the session's last card.
bool sessionOver(int questionNumber, double problemsPerSession);

// The card on screen.
struct Card {
    int row = 0;
    QString question;
    // What the question asks, for those who hear it rather than read it.
    Operation operation = Operation::Addition;
    double left = 0;
    double right = 0;
    int correctPosition = 1;         // 1..4 = A..D
    std::array<double, 4> answers{}; // as shown at A, B, C, D
    int startColumn = 1;             // the pool column shown at A
    bool answered = false;
};

enum class NextOutcome { NextCard, SessionOver };

// One drill session over a built pool: deals its cards, takes the answers, counts the right
// ones and tells when it is over. A new session is a new object.
class DrillSession {
public:
    // Deals from the first poolSize rows of the pool only.
    DrillSession(QuestionPool pool, double problemsPerSession, int poolSize = kPoolRows);

    // Reseeds, then chooses an unasked row and lays out its answers: the draws of the row, then
    // the one of the rotation. A source outside [0, 1) can name a column the pool does not
    // have: std::out_of_range, with the row already marked as asked.
    const Card& dealNextCard(RandomSource& random);

    // position 1..4 = A..D. Only a card's first answer moves the count of right answers.
    AnswerOutcome answer(int position);

    // Counts the card on screen as done.
    NextOutcome advance();

    // From now on a card missed at its first answer comes back once, as one more card after
    // all the others, for as long as the pool has a row left for it.
    void repeatMissedCards() { repeatMissed_ = true; }
    // Whether the card on screen is one come back.
    bool cardIsRepeat() const { return card_.row >= poolSize_; }

    const QuestionPool& pool() const { return pool_; }
    const Card& card() const { return card_; }
    bool rowAsked(int row) const { return asked_.at(static_cast<std::size_t>(row)); }
    // 1-based number of the card on screen; one past the last card once the session is over.
    int questionNumber() const { return questionNumber_; }
    int questionsAsked() const { return questionNumber_ - 1; }
    int rightAnswers() const { return rightAnswers_; }
    double problemsPerSession() const { return problemsPerSession_; }
    int poolSize() const { return poolSize_; }

private:
    QuestionPool pool_;
    double problemsPerSession_;
    int poolSize_;
    bool repeatMissed_ = false;
    int repeats_ = 0; // rows after the first poolSize_, dealt in the order they were missed
    RowMarks asked_{};
    int questionNumber_ = 1;
    int rightAnswers_ = 0;
    Card card_;
};

} // namespace numbrook
