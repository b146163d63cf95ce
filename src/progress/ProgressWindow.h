#pragma once

#include "engine/SessionRecord.h"
#include "progress/ProgressQueries.h"

#include <QList>
#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace numbrook {

// How a pupil's sessions went over time: a chooser of pupils, a chart of each session's
// percentage with the grade boundaries, a sortable table of the sessions and the problems missed
// most often, from which a practice can be started. Sessions without a name can be given one.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    // The chart draws at most this many of the chosen pupil's newest sessions.
    static constexpr int kChartedSessions = 500;
    // The missed problems listed, and so the most a practice could ask.
    static constexpr int kListedProblems = 50;

    ProgressWindow(QSqlDatabase db, std::function<void(QList<MissedProblem>)> practise,
                   QWidget* parent = nullptr);

    // Who starts a practice from now on.
    void setPractise(std::function<void(QList<MissedProblem>)> practise) {
        practise_ = std::move(practise);
    }
    // What went wrong with the history, in words; "" hides the line.
    void setHistoryProblem(const QString& problem);
    // Reads everything again, keeping the chosen pupil where it still exists.
    void reload();

    const QList<PupilChoice>& pupils() const { return pupils_; }
    // The chosen pupil's name as last typed, which a practice started now is recorded under;
    // "" with all pupils or the sessions without a name chosen.
    QString chosenPupilName() const;
    const QList<MissedProblem>& missed() const { return missed_; }
    const QList<ChartPoint>& charted() const { return charted_; }
    SessionTableModel& sessions() const { return *sessionModel_; }
    QChart& chart() const;
    // Whether the missed problems of the chosen pupil have been counted; they are counted
    // apart from the window, which opens without waiting for them.
    bool missedCounted() const { return missedCounted_; }

Q_SIGNALS:
    void practiseRequested(QList<MissedProblem> missed);
    void missedProblemsCounted();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void fillChooser(const PupilFilter& keep);
    void showPupil();
    void drawChart();
    void countMissed(const PupilFilter& filter);
    void fillMissed();
    void updateNaming();
    void nameChosenSessions();
    void showReadProblem(const QString& problem);
    PupilFilter chosenFilter() const;

    QSqlDatabase db_;
    std::function<void(QList<MissedProblem>)> practise_;
    QString historyProblem_;
    QString readProblem_;

    QList<PupilChoice> pupils_;
    QList<MissedProblem> missed_;
    QList<ChartPoint> charted_;
    int missedGeneration_ = 0;
    bool missedCounted_ = false;
    QString missedProblem_;

    QLabel* problemLine_ = nullptr;
    QComboBox* chooser_ = nullptr;
    QChartView* chartView_ = nullptr;
    QTableView* table_ = nullptr;
    SessionTableModel* sessionModel_ = nullptr;
    QTableWidget* missedList_ = nullptr;
    QLabel* missedStatus_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QPushButton* nameButton_ = nullptr;
    QPushButton* practiseButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace numbrook
