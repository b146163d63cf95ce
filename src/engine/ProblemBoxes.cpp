#include "engine/ProblemBoxes.h"

#include <algorithm>
#include <array>

namespace numbrook {

namespace {

// The days a problem waits in boxes 2 to 5 before it is asked again.
constexpr std::array<int, kLearntBox - kFirstBox> kWaitDays{1, 3, 7, 14};

bool sameProblem(const ProblemBox& box, const FirstAnswer& answer) {
    return box.operation == answer.operation && box.left == answer.left &&
           box.right == answer.right;
}

QDateTime startOfLocalDay(QDate day) {
    return QDateTime(day, QTime(0, 0)).toLocalTime();
}

} // namespace

void takeFirstAnswer(QList<ProblemBox>& boxes, const FirstAnswer& answer) {
    auto found = std::find_if(boxes.begin(), boxes.end(),
                              [&](const ProblemBox& box) { return sameProblem(box, answer); });
    if (found == boxes.end()) {
        if (answer.correct)
            return;
        ProblemBox box;
        box.problem = answer.problem;
        box.operation = answer.operation;
        box.left = answer.left;
        box.right = answer.right;
        boxes.append(box);
        found = boxes.end() - 1;
    }
    ProblemBox& box = *found;
    // The card's text follows the latest asking, as the pupil last saw it.
    box.problem = answer.problem;
    box.lastAsked = answer.when;
    if (!answer.correct) {
        box.box = kFirstBox;
        box.lastStep = QDate();
        return;
    }
    const QDate day = answer.when.toLocalTime().date();
    if (box.lastStep == day)
        return;
    box.lastStep = day;
    box.box = std::min(box.box + 1, kLearntBox);
}

QList<ProblemBox> deriveBoxes(const QList<FirstAnswer>& answers) {
    QList<ProblemBox> boxes;
    for (const FirstAnswer& answer : answers)
        takeFirstAnswer(boxes, answer);
    return boxes;
}

QDateTime dueAt(const ProblemBox& box) {
    if (box.box <= kFirstBox)
        return box.lastAsked;
    const int wait = kWaitDays.at(static_cast<std::size_t>(std::min(box.box, kLearntBox) - 2));
    return startOfLocalDay(box.lastAsked.toLocalTime().date().addDays(wait));
}

QList<ProblemBox> dueProblems(const QList<ProblemBox>& boxes, const QDateTime& now) {
    QList<ProblemBox> due;
    for (const ProblemBox& box : boxes)
        if (box.box <= kFirstBox || dueAt(box) <= now)
            due.append(box);
    std::stable_sort(due.begin(), due.end(), [](const ProblemBox& a, const ProblemBox& b) {
        if (a.box != b.box)
            return a.box < b.box;
        const QDateTime aDue = dueAt(a);
        const QDateTime bDue = dueAt(b);
        if (aDue != bDue)
            return aDue < bDue;
        return a.problem < b.problem;
    });
    return due;
}

std::optional<QDateTime> nextDue(const QList<ProblemBox>& boxes) {
    std::optional<QDateTime> next;
    for (const ProblemBox& box : boxes) {
        const QDateTime due = dueAt(box);
        if (!next || due < *next)
            next = due;
    }
    return next;
}

BoxCounts countBoxes(const QList<ProblemBox>& boxes, const QDateTime& now) {
    BoxCounts counts;
    for (const ProblemBox& box : boxes) {
        if (box.box >= kLearntBox)
            counts.learnt += 1;
        else
            counts.learning += 1;
    }
    // Every later box falls due at the start of a day, so what is due now is due all day.
    counts.due = static_cast<int>(dueProblems(boxes, now).size());
    return counts;
}

QList<MissedProblem> practiceProblems(const QList<ProblemBox>& boxes) {
    QList<MissedProblem> problems;
    for (const ProblemBox& box : boxes) {
        MissedProblem problem;
        problem.problem = box.problem;
        problem.operation = box.operation;
        problem.left = box.left;
        problem.right = box.right;
        problems.append(problem);
    }
    return problems;
}

} // namespace numbrook
