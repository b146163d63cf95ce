#include "engine/ProblemFamilies.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <vector>

namespace numbrook {

namespace {

// The units digit of a whole number that is not negative, as a child writes it in a column.
int units(double value) {
    return static_cast<int>(std::fmod(value, 10));
}

bool negative(double left, double right, double answer, int) {
    return left < 0 || right < 0 || answer < 0;
}
bool sumWithin10(double, double, double answer, int) {
    return answer <= 10;
}
// Without a carry the units add up to less than ten: 12 + 7, but not 13 + 7.
bool sumWithin20NoCarry(double left, double right, double answer, int) {
    return answer <= 20 && units(left) + units(right) < 10;
}
bool sumWithin20(double, double, double answer, int) {
    return answer <= 20;
}
bool firstWithin10(double left, double, double, int) {
    return left <= 10;
}
// Without a borrow the units of the first number hold those of the second: 14 - 3, not 14 - 5.
bool firstWithin20NoBorrow(double left, double right, double, int) {
    return left <= 20 && units(left) >= units(right);
}
bool firstWithin20(double left, double, double, int) {
    return left <= 20;
}
bool factorZeroOrOne(double left, double right, double, int) {
    return left == 0 || left == 1 || right == 0 || right == 1;
}
bool timesTable(double left, double right, double, int table) {
    return left <= kLargestTable && right <= kLargestTable && std::max(left, right) == table;
}
bool divisorOne(double, double right, double, int) {
    return right == 1;
}
bool divisionTable(double, double right, double answer, int table) {
    return right == table && answer <= kLargestTable;
}
bool anything(double, double, double, int) {
    return true;
}

constexpr const char* kContext = "numbrook::ProblemFamilies";

std::vector<ProblemFamily> buildFamilies() {
    std::vector<ProblemFamily> families{
        {Operation::Addition, QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "+ negative numbers"),
         0, negative},
        {Operation::Addition, QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "+ within 10"), 0,
         sumWithin10},
        {Operation::Addition,
         QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "+ within 20 without crossing ten"), 0,
         sumWithin20NoCarry},
        {Operation::Addition, QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "+ crossing ten"), 0,
         sumWithin20},
        {Operation::Addition, QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "+ bigger numbers"), 0,
         anything},
        {Operation::Subtraction,
         QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "- negative numbers"), 0, negative},
        {Operation::Subtraction, QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "- within 10"), 0,
         firstWithin10},
        {Operation::Subtraction,
         QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "- within 20 without crossing ten"), 0,
         firstWithin20NoBorrow},
        {Operation::Subtraction, QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "- crossing ten"),
         0, firstWithin20},
        {Operation::Subtraction, QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "- bigger numbers"),
         0, anything},
        {Operation::Multiplication,
         QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "x negative numbers"), 0, negative},
        {Operation::Multiplication, QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "x0 and x1"), 0,
         factorZeroOrOne},
    };
    for (int table = kSmallestTable; table <= kLargestTable; ++table)
        families.push_back({Operation::Multiplication,
                            QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "x%1"), table,
                            timesTable});
    families.push_back({Operation::Multiplication,
                        QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "x bigger numbers"), 0,
                        anything});
    families.push_back({Operation::Division,
                        QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "÷ negative numbers"), 0,
                        negative});
    families.push_back(
        {Operation::Division, QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "÷1"), 0, divisorOne});
    for (int table = kSmallestTable; table <= kLargestTable; ++table)
        families.push_back({Operation::Division,
                            QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "÷%1"), table,
                            divisionTable});
    families.push_back({Operation::Division,
                        QT_TRANSLATE_NOOP("numbrook::ProblemFamilies", "÷ bigger numbers"), 0,
                        anything});
    return families;
}

} // namespace

std::span<const ProblemFamily> problemFamilies() {
    static const std::vector<ProblemFamily> families = buildFamilies();
    return families;
}

int familyOf(Operation operation, double left, double right) {
    const OperationFacts* facts = operationOfCode(static_cast<int>(operation));
    if (!facts)
        return -1;
    const double answer = facts->answer(left, right);
    const std::span<const ProblemFamily> families = problemFamilies();
    for (std::size_t i = 0; i < families.size(); ++i) {
        const ProblemFamily& family = families[i];
        if (family.operation == operation && family.fits(left, right, answer, family.table))
            return static_cast<int>(i);
    }
    return -1;
}

QString familyName(const ProblemFamily& family) {
    const QString name = QCoreApplication::translate(kContext, family.name);
    return family.table == 0 ? name : name.arg(family.table);
}

} // namespace numbrook
