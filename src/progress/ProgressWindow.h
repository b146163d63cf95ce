#pragma once

#include "engine/SessionRecord.h"
#include "progress/ProgressQueries.h"
#include "progress/ProgressReader.h"
#include "progress/SessionTableModel.h"

#include <QList>
#include <QSqlDatabase>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;
class QTabWidget;

namespace numbrook {

class ClassView;

// How a pupil's sessions went over time: a chooser of pupils, a chart of each session's
// percentage with the grade boundaries, a sortable table of the sessions and the problems missed
// most often, from which a practice can be started. Sessions without a name can be given one.
// It opens at once and fills as its reader (ProgressReader) answers, saying meanwhile that it is
// reading.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    // The chart draws at most this many of the chosen pupil's newest sessions.
    static constexpr int kChartedSessions = 500;
    // The missed problems listed, and so the most a practice could ask.
    static constexpr int kListedProblems = 50;

    ProgressWindow(ProgressSource source, std::function<void(QList<MissedProblem>)> practise,
                   QWidget* parent = nullptr);
    // Over a copy of an open connection (a history file the caller holds open); a connection
    // that is not open shows nothing but that.
    ProgressWindow(const QSqlDatabase& db, std::function<void(QList<MissedProblem>)> practise,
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
    // Whether the missed problems of the chosen pupil have been counted.
    bool missedCounted() const { return missedCounted_; }
    // The class view's figures, once its tab has been shown and they are read.
    const ClassFigures& classFigures() const { return classFigures_; }
    // Writes the class report to `path` once it is read; the class tab says how it went.
    void printReport(const QString& path);
    // Whether anything the window shows is still being read.
    bool isReading() const { return reader_->isReading(); }

Q_SIGNALS:
    void practiseRequested(QList<MissedProblem> missed);
    void missedProblemsCounted();
    // Everything asked for has been answered.
    void readingFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum Problem { kPupilsProblem, kChartProblem, kSessionsProblem, kMissedProblem, kProblems };

    void buildControls();
    void connectReader();
    void readEverything(const PupilFilter& keep);
    void readViews(const PupilFilter& filter);
    void countMissed(const PupilFilter& filter);
    void fillChooser(const QList<PupilChoice>& pupils);
    void showPupil();
    void drawChart();
    void fillMissed();
    void updateNaming();
    void nameChosenSessions();
    void readClass();
    void showProblems();
    void setProblem(Problem kind, const QString& problem);
    void showReading(bool reading);
    PupilFilter chosenFilter() const;

    ProgressReader* reader_ = nullptr;
    std::function<void(QList<MissedProblem>)> practise_;
    QString historyProblem_;
    std::array<QString, kProblems> readProblems_;
    QString namingProblem_;

    QList<PupilChoice> pupils_;
    QList<MissedProblem> missed_;
    QList<ChartPoint> charted_;
    // The pupil whose sessions are shown or on their way; the chooser may not list it yet.
    PupilFilter shown_;
    bool missedCounted_ = false;
    QString naming_;
    QTimer busyDelay_;

    QLabel* problemLine_ = nullptr;
    QComboBox* chooser_ = nullptr;
    QLabel* readingLine_ = nullptr;
    QProgressBar* readingBar_ = nullptr;
    QChartView* chartView_ = nullptr;
    QTableView* table_ = nullptr;
    SessionTableModel* sessionModel_ = nullptr;
    QTableWidget* missedList_ = nullptr;
    QLabel* missedStatus_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QPushButton* nameButton_ = nullptr;
    QPushButton* practiseButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    ClassView* classView_ = nullptr;
    ClassFigures classFigures_;
    bool classWanted_ = false;
    QString reportPath_;
};

} // namespace numbrook
