#pragma once

#include "engine/Operations.h"

#include <QString>
#include <span>

namespace numbrook {

// One family of problems a teacher talks about ("crossing ten", "the 7 times table"), by the
// rule that tells its problems from the others of the same operation.
struct ProblemFamily {
    Operation operation;
    // Translated in the context "numbrook::ProblemFamilies"; "%1" stands for `table`.
    const char* name;
    int table; // the times table or the divisor of the family; 0 for the others
    // Whether the problem belongs here, once no family before it in the table has taken it.
    bool (*fits)(double left, double right, double answer, int table);
};

// The times tables and divisors with a family of their own; a problem beyond them is one of
// the "bigger numbers".
inline constexpr int kSmallestTable = 2;
inline constexpr int kLargestTable = 12;

// Every family, for each operation in the operation table's order; the first that fits a
// problem is its family. The last of each operation takes whatever is left, so that every
// problem belongs to exactly one.
std::span<const ProblemFamily> problemFamilies();

// The place in problemFamilies() of the problem's family; -1 for an operation the table does
// not know.
int familyOf(Operation operation, double left, double right);

// The family's name in the program's language, its table filled in.
QString familyName(const ProblemFamily& family);

} // namespace numbrook
