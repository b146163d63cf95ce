/*
 * Makes the printable class report in two separate stages. Reading collects the class figures,
 * chart points and missed problems from the database into one ReportContents, whose lists run in
 * parallel: the same index means the same pupil in each. Painting then turns those contents into
 * an A4 landscape PDF without touching the database: a table of the pupils first, then a new page
 * for each pupil. Text goes down the page through one writer that tracks the height used, and
 * charts are drawn into rectangles it hands out. Errors travel as text, and an empty string means
 * success.
 */
#include "progress/ClassReport.h"

#include "engine/NumberText.h"
#include "engine/ProblemBoxes.h"
#include "engine/ProblemFamilies.h"
#include "engine/Score.h"
#include "engine/SessionRecord.h"
#include "progress/ClassQueries.h"
#include "progress/ClassView.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <memory>

namespace numbrook {

namespace {

// The missed problems listed on a pupil's page, and the sessions its chart draws at most.
constexpr int kMissedOnPage = 10;
// The due problems listed, the most pressing first, as a practice would deal them.
constexpr int kDueOnPage = 10;
// Handed to the chart reads as their limit, both for one pupil and for the whole class.
constexpr int kChartedOnPage = 500;

// Lines of text down a page, a new page when one is full.
class PageWriter {
public:
    // The painter must already be active on the writer, because the line height is measured from
    // its font there. The 10 point font set here is the plain one that headings return to. Only
    // references are kept, so both objects must outlive this one.
    PageWriter(QPdfWriter& writer, QPainter& painter) : writer_(writer), painter_(painter) {
        QFont font = painter_.font();
        font.setPointSizeF(10);
        painter_.setFont(font);
        lineHeight_ = painter_.fontMetrics().height() * 1.3;
    }
    double width() const { return painter_.viewport().width(); }
    double height() const { return painter_.viewport().height(); }

    // The bold 16 point font is set before room is made, since the height needed is measured from
    // it. The plain font is put back at the end, as later rows take whatever font the painter has.
    void heading(const QString& text) {
        QFont font = painter_.font();
        const QFont plain = font;
        font.setPointSizeF(16);
        font.setBold(true);
        painter_.setFont(font);
        room(painter_.fontMetrics().height() * 1.5);
        // drawText places the baseline at the given point, while y_ is the top of the line, so the
        // ascent is added.
        painter_.drawText(QPointF(0, y_ + painter_.fontMetrics().ascent()), text);
        y_ += painter_.fontMetrics().height() * 1.5;
        painter_.setFont(plain);
    }
    // One line of cells, each starting at its share of the page's width.
    void row(const QStringList& cells, const QList<double>& starts, bool bold = false) {
        room(lineHeight_);
        QFont font = painter_.font();
        font.setBold(bold);
        painter_.setFont(font);
        // Cells and starts are matched by index; a cell beyond the last start is not drawn. Text
        // is not clipped, so a long cell runs on into the next column.
        for (int i = 0; i < cells.size() && i < starts.size(); ++i)
            painter_.drawText(QPointF(starts.at(i) * width(), y_ + painter_.fontMetrics().ascent()),
                              cells.at(i));
        font.setBold(false);
        painter_.setFont(font);
        y_ += lineHeight_;
    }
    // Checks for no room: if the gap passes the bottom, the next row or block starts a new page.
    void space() { y_ += lineHeight_ / 2; }
    // A rectangle of `h` down the page for a picture.
    QRectF block(double h) {
        // Room is made first, so the rectangle is never split over two pages.
        room(h);
        const QRectF rect(0, y_, width(), h);
        y_ += h;
        return rect;
    }
    void newPage() {
        writer_.newPage();
        y_ = 0;
    }

private:
    // Breaks the page when the next item would pass the bottom. On a page with nothing on it yet
    // no break is made, so an item taller than a page is drawn there instead of leaving a blank
    // page before it.
    void room(double needed) {
        if (y_ + needed > height() && y_ > 0)
            newPage();
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    double lineHeight_ = 0;
    // The top of the next item, in the painter's units from the top of the page; zero means an
    // empty page.
    double y_ = 0;
};

// Draws one pupil's sessions as a line chart into `rect`. The scene owns the chart, and the chart
// owns the series and axes added to it, so everything goes when the scene leaves scope. The points
// must come oldest first, since the first and last set the time range.
void drawChart(QPainter& painter, const QRectF& rect, const QList<ChartPoint>& points) {
    QGraphicsScene scene;
    auto* chart = new QChart;
    scene.addItem(chart);
    chart->legend()->hide();
    chart->setTitle(
        QCoreApplication::translate("numbrook::ClassReport", "Percentage of each session"));
    auto* series = new QLineSeries;
    // Up to 100 sessions each get a marker; with more, only the line is drawn.
    series->setPointsVisible(points.size() <= 100);
    // QDateTimeAxis places values by milliseconds since the epoch.
    for (const ChartPoint& point : points)
        series->append(static_cast<qreal>(point.finishedUtc.toMSecsSinceEpoch()), point.percentage);
    chart->addSeries(series);
    auto* time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("yyyy-MM-dd"));
    QDateTime first = points.isEmpty() ? QDateTime::currentDateTime() : points.first().finishedUtc;
    QDateTime last = points.isEmpty() ? first : points.last().finishedUtc;
    // A range under a day is widened by 12 hours at each end, so one session at 15:00 is charted
    // from 03:00 to 03:00 the next day. Without it a single session, or none, would give a range
    // of no length.
    if (first.secsTo(last) < 24 * 60 * 60) {
        first = first.addSecs(-12 * 60 * 60);
        last = last.addSecs(12 * 60 * 60);
    }
    time->setRange(first.toLocalTime(), last.toLocalTime());
    auto* share = new QValueAxis;
    // Eight ticks over 0 to 105 fall 15 apart on whole numbers, and a session of 100 stays just
    // below the upper edge.
    share->setRange(0, 105);
    share->setTickCount(8);
    share->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(share, Qt::AlignLeft);
    // A series can be attached only to axes its chart already has, so this follows addSeries and
    // addAxis.
    series->attachAxis(time);
    series->attachAxis(share);
    // The chart is laid out at a screen's size, then drawn scaled into the page's rectangle.
    const QRectF laidOut(0, 0, 900, 900 * rect.height() / rect.width());
    // The layout has the same proportions as `rect`, so scaling fills the rectangle without
    // distorting the chart.
    chart->setGeometry(laidOut);
    scene.setSceneRect(laidOut);
    scene.render(&painter, rect, laidOut);
}

} // namespace

// Midnight, local time, of the week's first day by the default locale, given in UTC. With weeks
// from Sunday (7), a Wednesday (3) gives (3 - 7 + 7) % 7 = 3 days back; on the first day itself it
// gives 0. The added 7 keeps the remainder from going negative.
QDateTime weekStartUtc(const QDateTime& now) {
    const QDateTime local = now.toLocalTime();
    const int sinceWeekStart =
        (local.date().dayOfWeek() - static_cast<int>(QLocale().firstDayOfWeek()) + 7) % 7;
    return QDateTime(local.date().addDays(-sinceWeekStart), QTime(0, 0)).toUTC();
}

// Counts back from the moment of `now`, not from a midnight.
QDateTime familiesFromUtc(const QDateTime& now) {
    return now.addDays(-kFamilyDays).toUTC();
}

// An empty `pupil` means the whole class. `error` must come in empty, because it is tested after
// each read and text left in it would count as a failure. On failure the contents returned are
// empty.
ReportContents readClassReport(QSqlDatabase& db, const QString& pupil, const QDateTime& now,
                               QString& error) {
    ReportContents contents;
    contents.madeLocal = now.toLocalTime();
    // Wraps the message already in `error` in a sentence for the user, so it is called only once a
    // read has failed.
    const auto unread = [&error] {
        error = QCoreApplication::translate("numbrook::ClassReport",
                                            "The history could not be read (%1).")
                    .arg(error);
        return ReportContents{};
    };
    contents.figures = classFigures(db, weekStartUtc(now), familiesFromUtc(now), error);
    // The error decides, not the figures: a class without sessions is no failure and gives a
    // report with an empty table.
    if (!error.isEmpty())
        return unread();
    if (!pupil.isEmpty()) {
        // Pupils are matched by key, not by the name shown.
        const QString key = pupilKey(storedName(pupil));
        ClassFigures one;
        for (int i = 0; i < contents.figures.pupils.size(); ++i)
            if (contents.figures.pupils.at(i).pupil.filter.key == key) {
                // The row and its cells are copied together, which keeps cells[p] belonging to
                // pupils[p].
                one.pupils << contents.figures.pupils.at(i);
                one.cells << contents.figures.cells.at(i);
            }
        // Rows come from sessions, so a pupil who has none is reported as unknown too.
        if (one.pupils.isEmpty()) {
            error = QCoreApplication::translate("numbrook::ClassReport", "No pupil is called %1.")
                        .arg(storedName(pupil));
            return {};
        }
        contents.figures = one;
    }
    if (!pupil.isEmpty()) {
        const PupilFilter& one = contents.figures.pupils.constFirst().pupil.filter;
        contents.charts << chartPoints(db, one, kChartedOnPage, error);
        if (error.isEmpty())
            contents.missed << missedProblems(db, one, kMissedOnPage, error);
        return error.isEmpty() ? contents : unread();
    }
    // The whole class: two reads, not two a pupil.
    const QHash<QString, QList<ChartPoint>> charts = chartPointsOfEach(db, kChartedOnPage, error);
    if (!error.isEmpty())
        return unread();
    const QHash<QString, QList<MissedProblem>> missed =
        missedProblemsOfEach(db, kMissedOnPage, error);
    if (!error.isEmpty())
        return unread();
    // Follows the order of the rows, so that charts.at(p) and missed.at(p) belong to pupil p. A
    // pupil absent from a hash gets an empty list, which keeps the later ones from shifting.
    for (const PupilSummary& summary : contents.figures.pupils) {
        contents.charts << charts.value(summary.pupil.filter.key);
        contents.missed << missed.value(summary.pupil.filter.key);
    }
    return contents;
}

// Returns an empty string on success, otherwise a message for the user. QSaveFile writes to a
// temporary file and replaces `path` only at commit, so a failed report leaves an earlier one as
// it was.
QString paintClassReport(const ReportContents& contents, const QString& path) {
    const ClassFigures& figures = contents.figures;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QCoreApplication::translate("numbrook::ClassReport", "%1 cannot be written: %2")
            .arg(path, file.errorString());
    {
        // The inner block ends the painter and the PDF writer before the file is committed, as
        // both still refer to it.
        QPdfWriter writer(&file);
        writer.setTitle(
            QCoreApplication::translate("numbrook::ClassReport", "Numbrook class report"));
        writer.setCreator(QStringLiteral("Numbrook"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        QPainter painter(&writer);
        PageWriter page(writer, painter);
        const QLocale locale;

        page.heading(
            QCoreApplication::translate("numbrook::ClassReport", "Numbrook class report, %1")
                .arg(locale.toString(contents.madeLocal.date(), QLocale::LongFormat)));
        // Shares of the page's width, one for each of the ten cells of the rows below.
        const QList<double> columns{0, 0.17, 0.25, 0.32, 0.43, 0.50, 0.57, 0.78, 0.87, 0.94};
        page.row({QCoreApplication::translate("numbrook::ClassReport", "Pupil"),
                  QCoreApplication::translate("numbrook::ClassReport", "This week"),
                  QCoreApplication::translate("numbrook::ClassReport", "Sessions"),
                  QCoreApplication::translate("numbrook::ClassReport", "Last session"),
                  QCoreApplication::translate("numbrook::ClassReport", "Latest"),
                  QCoreApplication::translate("numbrook::ClassReport", "Average"),
                  QCoreApplication::translate("numbrook::ClassReport", "Trend of the last five"),
                  QCoreApplication::translate("numbrook::ClassReport", "Needs help"),
                  QCoreApplication::translate("numbrook::ClassReport", "Learnt"),
                  QCoreApplication::translate("numbrook::ClassReport", "Due")},
                 columns, true);
        for (const PupilSummary& summary : figures.pupils) {
            // Counted as of the time the report was made, here and on the pupils' pages, so that
            // the numbers due agree.
            const BoxCounts boxes = countBoxes(summary.boxes, contents.madeLocal);
            page.row({summary.pupil.label, QString::number(summary.sessionsThisWeek),
                      QString::number(summary.sessions),
                      locale.toString(summary.lastFinishedUtc.toLocalTime().date(),
                                      QLocale::ShortFormat),
                      percentText(summary.latestPercentage / 100),
                      percentText(summary.averagePercentage / 100),
                      ClassView::trendText(summary.recentPercentages),
                      summary.needsHelp()
                          ? QCoreApplication::translate("numbrook::ClassReport", "needs help")
                          : QString(),
                      QString::number(boxes.learnt), QString::number(boxes.due)},
                     columns);
        }

        const std::span<const ProblemFamily> families = problemFamilies();
        for (int p = 0; p < figures.pupils.size(); ++p) {
            const PupilSummary& summary = figures.pupils.at(p);
            page.newPage();
            page.heading(summary.pupil.label);
            drawChart(painter, page.block(page.height() * 0.45), contents.charts.at(p));
            page.space();
            const BoxCounts boxes = countBoxes(summary.boxes, contents.madeLocal);
            page.row(
                {QCoreApplication::translate("numbrook::ClassReport",
                                             "Problems learnt: %1, learning: %2, due today: %3")
                     .arg(boxes.learnt)
                     .arg(boxes.learning)
                     .arg(boxes.due)},
                {0});
            page.space();
            const QList<double> halves{0, 0.25, 0.45, 0.60, 0.67, 0.75};
            page.row({QCoreApplication::translate("numbrook::ClassReport", "Family, last 30 days"),
                      QCoreApplication::translate("numbrook::ClassReport", "Right first answers"),
                      QCoreApplication::translate("numbrook::ClassReport", "Missed most often"),
                      QCoreApplication::translate("numbrook::ClassReport", "Asked"),
                      QCoreApplication::translate("numbrook::ClassReport", "Missed"),
                      QCoreApplication::translate("numbrook::ClassReport", "Due today")},
                     halves, true);
            // Name and figures of each family that was asked at all, joined by a null character
            // and split again when the row is drawn.
            QStringList familyLines;
            for (std::size_t f = 0; f < families.size(); ++f) {
                const FamilyCell& cell = figures.cells.at(p).at(static_cast<qsizetype>(f));
                if (cell.asked > 0)
                    familyLines << familyName(families[f]) + QChar(0) + ClassView::cellText(cell);
            }
            const QList<MissedProblem>& missed = contents.missed.at(p);
            const QList<ProblemBox> due =
                dueProblems(summary.boxes, contents.madeLocal).mid(0, kDueOnPage);
            // Three independent lists share the rows side by side, as many as the longest needs.
            // With 4 families, 10 missed problems and 2 due there are 10 rows, and the family
            // cells are blank from the fifth on.
            for (qsizetype line = 0;
                 line < std::max({familyLines.size(), missed.size(), due.size()}); ++line) {
                QStringList cells(6);
                if (line < familyLines.size()) {
                    const QStringList parts = familyLines.at(line).split(QChar(0));
                    cells[0] = parts.at(0);
                    cells[1] = parts.at(1);
                }
                if (line < missed.size()) {
                    cells[2] = missed.at(line).problem;
                    cells[3] = QString::number(missed.at(line).timesAsked);
                    cells[4] = QString::number(missed.at(line).timesMissed);
                }
                if (line < due.size())
                    cells[5] = QCoreApplication::translate("numbrook::ClassReport", "%1 (box %2)")
                                   .arg(due.at(line).problem)
                                   .arg(due.at(line).box);
                page.row(cells, halves);
            }
        }
        // Ending the painter finishes the PDF. If that fails, the writing is cancelled so that an
        // incomplete file does not replace the old one.
        if (!painter.end()) {
            file.cancelWriting();
            return QCoreApplication::translate("numbrook::ClassReport", "%1 cannot be written.")
                .arg(path);
        }
    }
    if (!file.commit())
        return QCoreApplication::translate("numbrook::ClassReport", "%1 cannot be written: %2")
            .arg(path, file.errorString());
    return {};
}

// Reads everything before opening the file, so a failed read never touches `path`. Returns the
// message of whichever stage failed, or an empty string.
QString writeClassReport(QSqlDatabase& db, const QString& path, const QString& pupil,
                         const QDateTime& now) {
    QString error;
    const ReportContents contents = readClassReport(db, pupil, now, error);
    return error.isEmpty() ? paintClassReport(contents, path) : error;
}

} // namespace numbrook
