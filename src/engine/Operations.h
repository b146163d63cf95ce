#pragma once

#include "plans/WindowPlan.h"

#include <QChar>
#include <QCoreApplication>
#include <QString>
#include <array>
#include <cstddef>
#include <utility>

namespace numbrook {

// The operations a session may drill, numbered as the history stores them on each card.
enum class Operation : int { Addition = 1, Subtraction = 2, Multiplication = 3, Division = 4 };

// Everything the program knows of one operation. The codes, signs and words are what the
// history file, the class server and the exported CSV already hold, so none may change.
struct OperationFacts {
    Operation operation;
    char storedSign;          // the session's operations column: one sign per ticked operation
    const char16_t* cardSign; // between the operands on the card, spaces included
    const char* csvWord;      // the export's operations cell: signs would read as a formula
    const char* caption;      // the tick box's text, translated in the context "Form6"
    const char* boxName;      // the tick box's object name
    // Turns two drawn operands into the operands the question shows: a subtraction never goes
    // below zero, a division always comes out whole.
    void (*arrange)(double& left, double& right);
    double (*answer)(double left, double right);
    // False for operands no card can ask, such as a division by zero kept in the history.
    bool (*askable)(double left, double right);

    int code() const { return static_cast<int>(operation); }
};

namespace operation_rules {
constexpr void asDrawn(double&, double&) {}
// The larger first, so that no answer goes below zero.
constexpr void largerFirst(double& left, double& right) {
    if (left < right)
        std::swap(left, right);
}
// The dividend made from the divisor, so that every answer is whole. Three zero draws would
// leave nothing to divide by; 2 is what a drawn 1 becomes.
constexpr void wholeQuotient(double& left, double& right) {
    if (right == 0)
        right = 2;
    left = right * left;
}
constexpr bool always(double, double) {
    return true;
}
constexpr bool nonZeroDivisor(double, double right) {
    return right != 0;
}
} // namespace operation_rules

// In the order of the operation-choice screen's boxes, which is also the order of the signs in
// the history and of the words in the export.
inline constexpr std::array kAllOperations{
    OperationFacts{Operation::Addition, '+', u" + ", "addition",
                   QT_TRANSLATE_NOOP("Form6", "Addition"), "Check3D1", operation_rules::asDrawn,
                   [](double l, double r) { return l + r; }, operation_rules::always},
    OperationFacts{Operation::Subtraction, '-', u" - ", "subtraction",
                   QT_TRANSLATE_NOOP("Form6", "Subtraction"), "Check3D2",
                   operation_rules::largerFirst, [](double l, double r) { return l - r; },
                   operation_rules::always},
    OperationFacts{Operation::Multiplication, 'x', u" X ", "multiplication",
                   QT_TRANSLATE_NOOP("Form6", "Multiplication"), "Check3D3",
                   operation_rules::asDrawn, [](double l, double r) { return l * r; },
                   operation_rules::always},
    OperationFacts{Operation::Division, '/', u" \u00F7 ", "division",
                   QT_TRANSLATE_NOOP("Form6", "Division"), "Check3D4",
                   operation_rules::wholeQuotient, [](double l, double r) { return l / r; },
                   operation_rules::nonZeroDivisor},
};

inline constexpr std::size_t kOperationCount = kAllOperations.size();

// The facts of a stored code or sign; nullptr when no operation has it.
const OperationFacts* operationOfCode(int code);
const OperationFacts* operationOfSign(QChar sign);

// The first character of `signs` that names no operation; a null QChar when every one does.
QChar unknownSign(const QString& signs);

// The codes of every operation, as a list for an SQL "IN (...)": fixed text from the table,
// never from outside.
QString operationCodeList();

// What the readers of the history say of a session they leave out because it holds a code of
// no operation (a sign in its operations, or a card's number): one line naming both.
QString unknownOperationLine(const QString& sessionId, const QString& code);

// Form6, with one tick box per operation in the table's order.
const WindowPlan& operationChoiceLayout();

} // namespace numbrook
