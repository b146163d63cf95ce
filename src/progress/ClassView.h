#pragma once

#include "progress/ClassQueries.h"

#include <QDateTime>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace numbrook {

// The whole class at a glance: a row of figures per pupil, and beside it how each pupil
// answers each family of problems lately. It shows what it is handed; the progress window
// reads it.
class ClassView : public QWidget {
    Q_OBJECT
public:
    // A family cell at or above this share of right first answers is good, below the other
    // one it needs work; in between it is on its way.
    static constexpr double kGoodShare = 0.8;
    static constexpr double kWeakShare = 0.6;
    // The data roles of a grid cell: how often the family was asked, how often right.
    static constexpr int kAskedRole = Qt::UserRole;
    static constexpr int kRightRole = Qt::UserRole + 1;

    explicit ClassView(QWidget* parent = nullptr);

    // "↗ +20 (40, 60, 60)": the change over the recent sessions, then each of them.
    static QString trendText(const QList<double>& recent);
    // "75% (4 asked)".
    static QString cellText(const FamilyCell& cell);

    // What is learnt and due is told as at `now`.
    void showFigures(const ClassFigures& figures,
                     const QDateTime& now = QDateTime::currentDateTime());
    // "" while nothing failed.
    void showProblem(const QString& problem);

Q_SIGNALS:
    void reportRequested();

private:
    void fillPupils(const ClassFigures& figures, const QDateTime& now);
    void fillGrid(const ClassFigures& figures);

    QTableWidget* pupils_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* reportButton_ = nullptr;
};

} // namespace numbrook
