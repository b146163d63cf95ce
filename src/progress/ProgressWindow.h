#pragma once

#include "engine/SessionRecord.h"
#include "progress/ProgressQueries.h"
#include "progress/ProgressReader.h"
#include "progress/SessionTableModel.h"

#include <QFileDialog>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QSqlDatabase>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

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

class HistoryEraser;
struct ErasureReport;
class ClassView;

// How a pupil's sessions went over time: a chooser of pupils, a chart of each session's
// percentage with the grade boundaries, a sortable table of the sessions, the problems missed
// most often and how many are learnt, learning and due, from which a practice of those due can
// be started. Sessions without a name can be given one.
// It opens at once and fills as its reader (ProgressReader) answers, saying meanwhile that it is
// reading.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    // The chart draws at most this many of the chosen pupil's newest sessions.
    static constexpr int kChartedSessions = 500;
    // With all pupils, up to this many get a line of their own; more would be a tangle, and the
    // class's daily average is drawn instead.
    static constexpr int kChartedPupils = 12;
    // The percentage axis's top.
    static constexpr double kChartTop = 105;
    // The missed problems listed.
    static constexpr int kListedProblems = 50;

    ProgressWindow(ProgressSource source, std::function<void(QList<ProblemBox>)> practise,
                   QWidget* parent = nullptr);
    // Over a copy of an open connection (a history file the caller holds open); a connection
    // that is not open shows nothing but that.
    ProgressWindow(const QSqlDatabase& db, std::function<void(QList<ProblemBox>)> practise,
                   QWidget* parent = nullptr);

    // Who starts a practice from now on.
    void setPractise(std::function<void(QList<ProblemBox>)> practise) {
        practise_ = std::move(practise);
    }
    // Who removes records; without one the window offers no removal.
    void setEraser(std::shared_ptr<HistoryEraser> eraser);
    // What the latest removal did, in words; "" before any.
    QString erasureText() const;
    // What went wrong with the history, in words; "" hides the line.
    void setHistoryProblem(const QString& problem);
    // Reads everything again, keeping the chosen pupil where it still exists.
    void reload();

    const QList<PupilChoice>& pupils() const { return pupils_; }
    // The chosen pupil's name as last typed, which a practice started now is recorded under;
    // "" with all pupils or the sessions without a name chosen.
    QString chosenPupilName() const;
    const QList<MissedProblem>& missed() const { return missed_; }
    // The chosen pupil's boxes; none with all pupils chosen.
    const QList<ProblemBox>& boxes() const { return boxes_; }
    // Whether the boxes of the chosen pupils have been read.
    bool boxesRead() const { return boxesRead_; }
    // The time the boxes fall due against; the computer's clock unless a test sets another.
    void setNow(std::function<QDateTime()> now);
    const QList<ChartPoint>& charted() const { return charted_; }
    SessionTableModel& sessions() const { return *sessionModel_; }
    QChart& chart() const;
    // Whether the missed problems of the chosen pupil have been counted.
    bool missedCounted() const { return missedCounted_; }
    // The class view's figures, once its tab has been shown and they are read.
    const ClassFigures& classFigures() const { return classFigures_; }
    // Writes the class report to `path` once it is read; the class tab says how it went.
    void printReport(const QString& path);
    void askWhereToExport();
    void askWhereToReport();
    // Whether anything the window shows is still being read.
    bool isReading() const { return reader_->isReading(); }

Q_SIGNALS:
    void practiseRequested(QList<ProblemBox> boxes);
    void missedProblemsCounted();
    // Everything asked for has been answered.
    void readingFinished();
    // A removal asked for from the window has ended, done or not.
    void erasureFinished(bool done);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum Problem {
        kPupilsProblem,
        kChartProblem,
        kSessionsProblem,
        kMissedProblem,
        kBoxesProblem,
        kProblems
    };

    // The size the window opens at where the screen has room for it.
    static constexpr QSize kPreferredSize{960, 680};

    void buildControls();
    void fitToScreen();
    void connectReader();
    void readEverything(const PupilFilter& keep);
    void readViews(const PupilFilter& filter);
    void countMissed(const PupilFilter& filter);
    void fillChooser(const QList<PupilChoice>& pupils);
    void showPupil();
    void drawChart();
    void fillMissed();
    void showBoxes();
    void updateNaming();
    void nameChosenSessions();
    void readClass();
    void showProblems();
    void setProblem(Problem kind, const QString& problem);
    void showReading(bool reading);
    PupilFilter chosenFilter() const;
    void askToForget();
    void askToDeleteAll();
    void erase(std::function<ErasureReport(HistoryEraser&)> removal);
    void updateErasing();

    ProgressReader* reader_ = nullptr;
    std::function<void(QList<ProblemBox>)> practise_;
    QString historyProblem_;
    std::array<QString, kProblems> readProblems_;
    QString namingProblem_;

    QList<PupilChoice> pupils_;
    QList<MissedProblem> missed_;
    QList<ChartPoint> charted_;
    // The pupil whose sessions are shown or on their way; the chooser may not list it yet.
    PupilFilter shown_;
    bool missedCounted_ = false;
    QList<PupilBoxes> pupilBoxes_;
    QList<ProblemBox> boxes_;
    bool boxesRead_ = false;
    std::function<QDateTime()> now_;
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
    QLabel* boxCounts_ = nullptr;
    QLabel* dueStatus_ = nullptr;
    QPushButton* closeButton_ = nullptr;

    std::shared_ptr<HistoryEraser> eraser_;
    bool erasing_ = false;
    QLabel* erasureLine_ = nullptr;
    QPushButton* forgetButton_ = nullptr;
    QPushButton* deleteAllButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPointer<QFileDialog> exportDialog_;
    QPointer<QFileDialog> reportDialog_;
    QTabWidget* tabs_ = nullptr;
    ClassView* classView_ = nullptr;
    ClassFigures classFigures_;
    bool classWanted_ = false;
    QString reportPath_;
    bool fitted_ = false;
};

} // namespace numbrook
