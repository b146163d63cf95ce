#pragma once

#include "engine/Operations.h"
#include "engine/SessionSettings.h"
#include "platform/RandomSource.h"

#include <QString>
#include <array>
#include <initializer_list>

namespace numbrook {

inline constexpr int kPoolLastColumn = 4;

// One problem: column 0 is the question text, columns 1..4 the correct answer and the three
// distractors. A row that has not been built is empty. The operation and the operands as the
// question shows them (the dividend first for a division) go with it, so that a problem kept
// in the history can be asked again.
struct PoolRow {
    QString question;
    std::array<double, 4> numbers{}; // columns 1..4
    bool built = false;
    Operation operation = Operation::Addition;
    double left = 0;
    double right = 0;

    double column(int index) const { return numbers.at(static_cast<std::size_t>(index - 1)); }
    double correctAnswer() const { return numbers[0]; }
};

using QuestionPool = std::array<PoolRow, kPoolRows>;

// The operations ticked for a session.
class OperationSet {
public:
    OperationSet() = default;
    OperationSet(std::initializer_list<Operation> operations) {
        for (Operation op : operations)
            add(op);
    }

    void add(Operation op) {
        if (const int i = index(static_cast<int>(op)); i >= 0)
            chosen_[static_cast<std::size_t>(i)] = true;
    }
    // A number that is no operation's code is never contained.
    bool contains(int op) const {
        const int i = index(op);
        return i >= 0 && chosen_[static_cast<std::size_t>(i)];
    }
    bool contains(Operation op) const { return contains(static_cast<int>(op)); }
    bool empty() const { return chosen_ == std::array<bool, kOperationCount>{}; }
    friend bool operator==(const OperationSet&, const OperationSet&) = default;

private:
    // The operation's row in kAllOperations; -1 for none.
    static int index(int code) {
        for (std::size_t i = 0; i < kAllOperations.size(); ++i)
            if (kAllOperations[i].code() == code)
                return static_cast<int>(i);
        return -1;
    }
    std::array<bool, kOperationCount> chosen_{};
};

struct PoolBuild {
    bool ok = true;
    QString errorDescription; // set when !ok
    QuestionPool pool;        // every row when ok; the rows made so far when not
};

// The row of one problem, given by its operation and its operands as the question shows them:
// the question text, the right answer and three wrong answers drawn around it, the same for a
// problem drawn afresh and for one asked again from the history.
PoolRow problemRow(const OperationFacts& operation, double left, double right,
                   RandomSource& random);

// A session's pool: reseeds, then fills all 50 rows with problems of the given operations, the
// operands drawn between smallest and largest as they are given (neither clamped nor
// reordered). Refuses, drawing nothing, when no operation is given, since no row could be made.
PoolBuild buildQuestionPool(const OperationSet& operations, double smallest, double largest,
                            RandomSource& random);

} // namespace numbrook
