/*
 * Fills two tables from one set of class figures: a row of figures per pupil, and a grid of pupils
 * against problem families. showFigures rebuilds both from the same ClassFigures, so a row number
 * means the same pupil in each. It can be called first while problemsCounted is false, which puts
 * an ellipsis in the figures that need the cards, and again once they are counted. The view reads
 * no history itself: a failure reaches it as text through showProblem, and a click on the report
 * button leaves it as the reportRequested signal.
 */
#include "progress/ClassView.h"

#include "engine/NumberText.h"
#include "engine/ProblemFamilies.h"
#include "engine/Score.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <span>

namespace numbrook {

namespace {

// What a figure shows while it is still being counted.
QString counting() {
    return QStringLiteral("\u2026");
}

// Setting the flags replaces the item's defaults, so the cell can be selected and copied from but
// not edited, dragged or ticked. The item has no parent here; the table takes ownership when the
// caller passes it to setItem.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

QTableWidget* table(const char* name, const QString& accessibleName, QWidget* parent) {
    auto* list = new QTableWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(accessibleName);
    list->setSelectionBehavior(QAbstractItemView::SelectItems);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With Tab navigation off, Tab leaves the table for the next widget instead of stepping
    // through its cells. The tab order set at the end of the constructor relies on this.
    list->setTabKeyNavigation(false);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
}

} // namespace

// The change from the oldest to the newest of the recent sessions, with an arrow that reads at
// a glance, then the sessions themselves.
QString ClassView::trendText(const QList<double>& recent) {
    // One session has no change to tell of, so the cell stays empty for a pupil with none or one.
    if (recent.size() < 2)
        return {};
    // The difference is taken from the unrounded ends and rounded once, so it can differ by one
    // from the rounded numbers listed after it: 40.4 then 60.6 gives "+20 (40, 61)". Rounding
    // before the arrow is chosen makes a change such as 50.1 to 50.4 count as level. A fall gets
    // no sign in its arrow text because the negative number brings its own.
    const double change = std::round(recent.last() - recent.first());
    const QString arrow = change > 0   ? QStringLiteral("\u2197 +")
                          : change < 0 ? QStringLiteral("\u2198 ")
                                       : QStringLiteral("\u2192 ");
    QStringList each;
    for (const double percentage : recent)
        each << plainDecimal(std::round(percentage));
    return arrow + plainDecimal(change) + QStringLiteral(" (") + each.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

// Needs asked above 0, which fillGrid checks before it calls. The cast keeps the division from
// being a whole-number one: 3 right of 4 is 0.75, where two ints would give 0.
QString ClassView::cellText(const FamilyCell& cell) {
    const double share = static_cast<double>(cell.right) / cell.asked;
    return ClassView::tr("%1 (%2 asked)").arg(percentText(share)).arg(cell.asked);
}

ClassView::ClassView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("classView"));
    pupils_ = table("classPupils", ClassView::tr("Pupils of the class"), this);
    pupils_->setColumnCount(10);
    pupils_->setHorizontalHeaderLabels(
        {ClassView::tr("Pupil"), ClassView::tr("This week"), ClassView::tr("Sessions"),
         ClassView::tr("Last session"), ClassView::tr("Latest"), ClassView::tr("Average"),
         ClassView::tr("Trend of the last five"), ClassView::tr("Needs help"),
         ClassView::tr("Learnt"), ClassView::tr("Due today")});
    pupils_->verticalHeader()->hide();
    grid_ = table("familyGrid", ClassView::tr("Right first answers by family, last 30 days"), this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("classStatus"));
    status_->setWordWrap(true);
    status_->hide();

    // The buddy lets the label's underlined letter move the focus to the table. The letters used
    // here, I, F and R for the button, have to stay distinct, in translations too.
    auto* pupilsLabel = new QLabel(ClassView::tr("Pup&ils:"), this);
    pupilsLabel->setBuddy(pupils_);
    auto* gridLabel = new QLabel(ClassView::tr("&Families, last 30 days:"), this);
    gridLabel->setBuddy(grid_);
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(pupilsLabel);
    leftLayout->addWidget(pupils_);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(gridLabel);
    rightLayout->addWidget(grid_);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(right);
    reportButton_ = new QPushButton(ClassView::tr("Print &report\u2026"), this);
    reportButton_->setObjectName(QStringLiteral("reportButton"));
    reportButton_->setAccessibleName(ClassView::tr("Print the class report as a PDF"));
    // The click is passed on as a signal, so whoever owns the view chooses the path and writes the
    // report.
    connect(reportButton_, &QPushButton::clicked, this, &ClassView::reportRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(reportButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    // Each call places its second widget right after its first, so the pairs must be given in the
    // order they are to be walked: pupils, grid, button.
    setTabOrder(pupils_, grid_);
    setTabOrder(grid_, reportButton_);
}

// An empty text hides the label again, so a later success clears an earlier failure.
void ClassView::showProblem(const QString& problem) {
    status_->setText(problem);
    status_->setVisible(!problem.isEmpty());
}

void ClassView::showFigures(const ClassFigures& figures, const QDateTime& now) {
    fillPupils(figures, now);
    fillGrid(figures);
}

void ClassView::fillPupils(const ClassFigures& figures, const QDateTime& now) {
    const QLocale locale;
    // Going through zero rows deletes the old items, so nothing from an earlier reading stays
    // behind in a cell.
    pupils_->setRowCount(0);
    pupils_->setRowCount(static_cast<int>(figures.pupils.size()));
    for (int row = 0; row < figures.pupils.size(); ++row) {
        const PupilSummary& pupil = figures.pupils.at(row);
        const auto number = [](int value) { return cell(QString::number(value), Qt::AlignRight); };
        pupils_->setItem(row, 0, cell(pupil.pupil.label));
        pupils_->setItem(row, 1, number(pupil.sessionsThisWeek));
        pupils_->setItem(row, 2, number(pupil.sessions));
        // The stored time is UTC, but the date shown is the local one: a session finished at 23:30
        // UTC belongs to the next day two hours east.
        pupils_->setItem(row, 3,
                         cell(locale.toString(pupil.lastFinishedUtc.toLocalTime().date(),
                                              QLocale::ShortFormat)));
        // Percentages are kept as 0 to 100 while percentText takes a share of 1, as cellText hands
        // it: 75 becomes 0.75.
        pupils_->setItem(row, 4, cell(percentText(pupil.latestPercentage / 100), Qt::AlignRight));
        pupils_->setItem(row, 5, cell(percentText(pupil.averagePercentage / 100), Qt::AlignRight));
        pupils_->setItem(row, 6, cell(trendText(pupil.recentPercentages)));
        // Both reasons can hold at once; the tooltip then joins them with a semicolon. It stays
        // empty when neither does.
        QStringList why;
        if (pupil.lowLastSessions)
            why << ClassView::tr("the last %1 sessions under %2%")
                       .arg(kLowSessions)
                       .arg(plainDecimal(kLowPercentage));
        if (pupil.problemMissedRunning)
            why << ClassView::tr("a problem missed %1 times running").arg(kMissedRunning);
        // Until the cards are read, a mark the sessions alone give is shown, and the rest is
        // still being counted.
        const bool known = figures.problemsCounted || pupil.needsHelp();
        QTableWidgetItem* help = cell(pupil.needsHelp() ? ClassView::tr("needs help")
                                      : known           ? QString()
                                                        : counting());
        help->setToolTip(why.join(QStringLiteral("; ")));
        if (pupil.needsHelp())
            help->setForeground(QColor(176, 0, 0));
        pupils_->setItem(row, 7, help);
        // Learnt and due come from the boxes, which are filled from the cards. Until those are
        // read a number here would look like a real count, so both cells get the ellipsis and the
        // rest of the row is skipped.
        if (!figures.problemsCounted) {
            pupils_->setItem(row, 8, cell(counting(), Qt::AlignRight));
            pupils_->setItem(row, 9, cell(counting(), Qt::AlignRight));
            continue;
        }
        const BoxCounts boxes = countBoxes(pupil.boxes, now);
        pupils_->setItem(row, 8, number(boxes.learnt));
        pupils_->setItem(row, 9, number(boxes.due));
    }
}

void ClassView::fillGrid(const ClassFigures& figures) {
    // Only the families someone was asked lately: the others would be a wall of empty columns.
    const std::span<const ProblemFamily> families = problemFamilies();
    // Holds indexes into problemFamilies(), one per column: with families 0, 3 and 7 asked, column
    // 1 shows family 3. Every row of figures.cells must have an entry for each family, in that
    // same order, since it is read with at().
    QList<int> shown;
    for (int family = 0; family < static_cast<int>(families.size()); ++family)
        if (std::any_of(
                figures.cells.begin(), figures.cells.end(),
                [family](const QList<FamilyCell>& row) { return row.at(family).asked > 0; }))
            shown << family;
    // This drops the headers along with the items; the set of columns can change from one reading
    // to the next, so both are built anew.
    grid_->clear();
    grid_->setRowCount(static_cast<int>(figures.pupils.size()));
    grid_->setColumnCount(static_cast<int>(shown.size()));
    QStringList headers;
    for (const int family : shown)
        headers << familyName(families[static_cast<std::size_t>(family)]);
    grid_->setHorizontalHeaderLabels(headers);
    QStringList names;
    for (const PupilSummary& pupil : figures.pupils)
        names << pupil.pupil.label;
    grid_->setVerticalHeaderLabels(names);
    for (int row = 0; row < figures.pupils.size(); ++row) {
        for (int column = 0; column < shown.size(); ++column) {
            const FamilyCell& counts = figures.cells.at(row).at(shown.at(column));
            // A family this pupil was not asked, though a classmate was, gets a blank cell without
            // counts or colour. It also keeps the divisions below from having a zero divisor.
            if (counts.asked == 0) {
                grid_->setItem(row, column, cell({}));
                continue;
            }
            const double share = static_cast<double>(counts.right) / counts.asked;
            QTableWidgetItem* item = cell(cellText(counts), Qt::AlignRight);
            // The raw counts stay with the item, so code that reads the grid need not take the
            // shown text apart.
            item->setData(kAskedRole, counts.asked);
            item->setData(kRightRole, counts.right);
            // Both bounds belong to the better colour: 4 of 5 is green, 3 of 5 is yellow and 1 of
            // 2 is red.
            item->setBackground(share >= kGoodShare   ? QColor(200, 240, 200)
                                : share >= kWeakShare ? QColor(250, 235, 170)
                                                      : QColor(250, 200, 200));
            // The colour is not read out: the words carry the same.
            item->setToolTip(ClassView::tr("%1, %2: %3 of %4 right at the first answer")
                                 .arg(names.at(row), headers.at(column))
                                 .arg(counts.right)
                                 .arg(counts.asked));
            grid_->setItem(row, column, item);
        }
    }
}

} // namespace numbrook
