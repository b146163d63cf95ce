#include "progress/ProgressWindow.h"

#include "engine/NumberText.h"
#include "engine/Score.h"
#include "history/HistoryErasure.h"
#include "progress/ClassView.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

namespace numbrook {

namespace {

constexpr int kHour = 60 * 60;
constexpr int kDay = 24 * kHour;
// A read answered within this time shows no sign of reading, which would only flicker.
constexpr int kBusyDelayMs = 200;

QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// A plain top-level widget tells a screen reader it is a filler, which it passes over: the
// window says it is one, as the program's own screens do.
QAccessibleInterface* progressWindowAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("numbrook::ProgressWindow") || !object ||
        !object->isWidgetType() || !static_cast<QWidget*>(object)->isWindow())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

void installProgressWindowAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(progressWindowAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace

ProgressWindow::ProgressWindow(ProgressSource source,
                               std::function<void(QList<ProblemBox>)> practise, QWidget* parent)
    : QWidget(parent), reader_(new ProgressReader(std::move(source), this)),
      practise_(std::move(practise)), now_([] { return QDateTime::currentDateTime(); }) {
    installProgressWindowAccessible();
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(ProgressWindow::tr("Numbrook progress"));
    setAccessibleName(ProgressWindow::tr("Numbrook progress"));
    buildControls();
    connectReader();
    // Until the answers come, the window shows what an empty history would.
    chooser_->addItem(ProgressWindow::tr("All pupils"));
    drawChart();
    readEverything(PupilFilter::all());
    // The first reading shows at once: the window has nothing else to show yet.
    showReading(true);
}

ProgressWindow::ProgressWindow(const QSqlDatabase& db,
                               std::function<void(QList<ProblemBox>)> practise, QWidget* parent)
    : ProgressWindow(db.isOpen() ? ProgressSource::copyOf(db.connectionName()) : ProgressSource{},
                     std::move(practise), parent) {}

void ProgressWindow::buildControls() {
    problemLine_ = new QLabel(this);
    problemLine_->setObjectName(QStringLiteral("historyProblem"));
    problemLine_->setWordWrap(true);
    problemLine_->setAccessibleName(ProgressWindow::tr("What happened to the history"));
    problemLine_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    problemLine_->hide();

    chooser_ = new QComboBox(this);
    chooser_->setObjectName(QStringLiteral("pupilChooser"));
    chooser_->setAccessibleName(ProgressWindow::tr("Pupil"));
    chooser_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(chooser_, &QComboBox::currentIndexChanged, this, [this] { showPupil(); });

    readingLine_ = new QLabel(ProgressWindow::tr("Reading the class record\u2026"), this);
    readingLine_->setObjectName(QStringLiteral("readingStatus"));
    readingLine_->setAccessibleName(ProgressWindow::tr("Reading the class record\u2026"));
    readingBar_ = new QProgressBar(this);
    readingBar_->setObjectName(QStringLiteral("readingBusy"));
    readingBar_->setAccessibleName(ProgressWindow::tr("Reading the class record\u2026"));
    // No end is known: the bar only moves to show that the reading goes on.
    readingBar_->setRange(0, 0);
    readingBar_->setTextVisible(false);
    readingBar_->setMaximumWidth(160);
    for (QWidget* sign : std::initializer_list<QWidget*>{readingLine_, readingBar_}) {
        // Room kept while hidden, so that the window does not shift as reads come and go.
        QSizePolicy policy = sign->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        sign->setSizePolicy(policy);
        sign->hide();
    }
    busyDelay_.setParent(this);
    busyDelay_.setSingleShot(true);
    busyDelay_.setInterval(kBusyDelayMs);
    connect(&busyDelay_, &QTimer::timeout, this, [this] { showReading(reader_->isReading()); });

    auto* chart = new QChart;
    chart->setTitle(ProgressWindow::tr("Percentage of each session"));
    chart->legend()->setAlignment(Qt::AlignRight);
    chartView_ = new QChartView(chart, this);
    chartView_->setObjectName(QStringLiteral("percentageChart"));
    chartView_->setAccessibleName(ProgressWindow::tr("Percentage of each session over time"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    // A picture to look at: the keyboard passes it by, a screen reader reads its description.
    chartView_->setFocusPolicy(Qt::NoFocus);
    chartView_->viewport()->setFocusPolicy(Qt::NoFocus);
    chartView_->setMinimumHeight(220);

    sessionModel_ = new SessionTableModel(this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("sessionTable"));
    table_->setAccessibleName(ProgressWindow::tr("Sessions"));
    table_->setModel(sessionModel_);
    table_->setSortingEnabled(true);
    table_->horizontalHeader()->setSortIndicator(SessionTableModel::kFinished, Qt::DescendingOrder);
    table_->setColumnHidden(SessionTableModel::kSessionId, true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The widths come from the first rows alone, or a long history would be measured in full.
    table_->horizontalHeader()->setResizeContentsPrecision(30);
    table_->horizontalHeader()->setStretchLastSection(true);

    missedList_ = new QTableWidget(0, 3, this);
    missedList_->setObjectName(QStringLiteral("missedProblems"));
    missedList_->setAccessibleName(ProgressWindow::tr("Problems missed most often"));
    missedList_->setHorizontalHeaderLabels(
        {ProgressWindow::tr("Problem"), ProgressWindow::tr("Asked"), ProgressWindow::tr("Missed")});
    missedList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    missedList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    missedList_->setTabKeyNavigation(false);
    missedList_->verticalHeader()->hide();
    missedList_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    missedList_->horizontalHeader()->setStretchLastSection(true);

    missedStatus_ = new QLabel(this);
    missedStatus_->setObjectName(QStringLiteral("missedStatus"));
    missedStatus_->setAccessibleName(ProgressWindow::tr("Missed problems"));

    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName(QStringLiteral("nameEdit"));
    nameEdit_->setAccessibleName(ProgressWindow::tr("Name for the chosen sessions"));
    nameEdit_->setMaxLength(200);
    nameButton_ = new QPushButton(ProgressWindow::tr("&Give them this name"), this);
    nameButton_->setObjectName(QStringLiteral("nameButton"));
    nameButton_->setAccessibleName(ProgressWindow::tr("Give the chosen sessions this name"));
    connect(nameButton_, &QPushButton::clicked, this, &ProgressWindow::nameChosenSessions);
    connect(nameEdit_, &QLineEdit::textChanged, this, [this] { updateNaming(); });
    connect(nameEdit_, &QLineEdit::returnPressed, this, [this] {
        if (nameButton_->isEnabled())
            nameChosenSessions();
    });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateNaming(); });

    practiseButton_ = new QPushButton(ProgressWindow::tr("&Practise due problems"), this);
    practiseButton_->setObjectName(QStringLiteral("practiseButton"));
    practiseButton_->setAccessibleName(ProgressWindow::tr("Practise due problems"));
    connect(practiseButton_, &QPushButton::clicked, this, [this] {
        if (dueProblems(boxes_, now_()).isEmpty())
            return;
        Q_EMIT practiseRequested(boxes_);
        if (practise_)
            practise_(boxes_);
    });
    boxCounts_ = new QLabel(this);
    boxCounts_->setObjectName(QStringLiteral("boxCounts"));
    boxCounts_->setAccessibleName(ProgressWindow::tr("Problems learnt, learning and due today"));
    dueStatus_ = new QLabel(this);
    dueStatus_->setObjectName(QStringLiteral("dueStatus"));
    dueStatus_->setAccessibleName(ProgressWindow::tr("When problems fall due"));
    closeButton_ = new QPushButton(ProgressWindow::tr("&Close"), this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    closeButton_->setAccessibleName(ProgressWindow::tr("Close the progress window"));
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    forgetButton_ = new QPushButton(ProgressWindow::tr("&Forget this pupil…"), this);
    forgetButton_->setObjectName(QStringLiteral("forgetButton"));
    forgetButton_->setAccessibleName(ProgressWindow::tr("Forget the chosen pupil"));
    connect(forgetButton_, &QPushButton::clicked, this, &ProgressWindow::askToForget);
    deleteAllButton_ = new QPushButton(ProgressWindow::tr("&Delete the whole history…"), this);
    deleteAllButton_->setObjectName(QStringLiteral("deleteAllButton"));
    deleteAllButton_->setAccessibleName(
        ProgressWindow::tr("Delete the whole history of this computer"));
    connect(deleteAllButton_, &QPushButton::clicked, this, &ProgressWindow::askToDeleteAll);
    erasureLine_ = new QLabel(this);
    erasureLine_->setObjectName(QStringLiteral("erasureLine"));
    erasureLine_->setWordWrap(true);
    erasureLine_->hide();
    forgetButton_->hide();
    deleteAllButton_->hide();
    exportButton_ = new QPushButton(ProgressWindow::tr("E&xport…"), this);
    exportButton_->setObjectName(QStringLiteral("exportButton"));
    exportButton_->setAccessibleName(ProgressWindow::tr("Export the history as a CSV file"));
    connect(exportButton_, &QPushButton::clicked, this, &ProgressWindow::askWhereToExport);

    auto* top = new QHBoxLayout;
    top->addWidget(buddyLabel(ProgressWindow::tr("P&upil:"), chooser_, this));
    top->addWidget(chooser_);
    top->addStretch();
    top->addWidget(readingLine_);
    top->addWidget(readingBar_);

    auto* lists = new QGridLayout;
    lists->addWidget(buddyLabel(ProgressWindow::tr("&Sessions:"), table_, this), 0, 0);
    lists->addWidget(table_, 1, 0);
    lists->addWidget(
        buddyLabel(ProgressWindow::tr("Problems &missed most often:"), missedList_, this), 0, 1);
    lists->addWidget(missedList_, 1, 1);
    lists->addWidget(missedStatus_, 2, 1);
    lists->setColumnStretch(0, 3);
    lists->setColumnStretch(1, 1);

    auto* naming = new QHBoxLayout;
    naming->addWidget(
        buddyLabel(ProgressWindow::tr("&Name for the chosen sessions:"), nameEdit_, this));
    naming->addWidget(nameEdit_, 1);
    naming->addWidget(nameButton_);

    // The buttons keep to one short row, their words on a row of their own, so that the row fits
    // the narrowest screen at a large scale.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(practiseButton_);
    buttons->addWidget(forgetButton_);
    buttons->addWidget(deleteAllButton_);
    buttons->addWidget(exportButton_);
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* buttonWords = new QHBoxLayout;
    dueStatus_->setWordWrap(true);
    buttonWords->addWidget(dueStatus_, 1);
    buttonWords->addWidget(boxCounts_);

    auto* listsPart = new QWidget(this);
    listsPart->setLayout(lists);
    lists->setContentsMargins(0, 0, 0, 0);
    // The teacher shares the height out between the chart and the lists.
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("chartAndLists"));
    split->setChildrenCollapsible(false);
    split->addWidget(chartView_);
    split->addWidget(listsPart);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);

    auto* onePupil = new QWidget(this);
    auto* pupilLayout = new QVBoxLayout(onePupil);
    pupilLayout->setContentsMargins(0, 0, 0, 0);
    pupilLayout->addWidget(split, 1);
    pupilLayout->addLayout(naming);
    classView_ = new ClassView(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("progressTabs"));
    tabs_->setAccessibleName(ProgressWindow::tr("One pupil or the class"));
    tabs_->addTab(onePupil, ProgressWindow::tr("&One pupil"));
    tabs_->addTab(classView_, ProgressWindow::tr("Cl&ass"));
    // The tabs are reached by their access keys, so that Tab keeps going from the chooser
    // straight into the lists.
    tabs_->tabBar()->setFocusPolicy(Qt::ClickFocus);
    connect(classView_, &ClassView::reportRequested, this, &ProgressWindow::askWhereToReport);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (tabs_->widget(index) == classView_ && !classWanted_) {
            classWanted_ = true;
            readClass();
        }
    });

    // What does not fit a small screen scrolls; the buttons stay in sight below it.
    auto* contents = new QWidget;
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    contentsLayout->addWidget(problemLine_);
    contentsLayout->addLayout(top);
    contentsLayout->addWidget(tabs_, 1);
    contentsLayout->addWidget(erasureLine_);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("progressContents"));
    scroll->setWidget(contents);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttonWords);
    layout->addLayout(buttons);

    setTabOrder(chooser_, table_);
    setTabOrder(table_, missedList_);
    setTabOrder(missedList_, nameEdit_);
    setTabOrder(nameEdit_, nameButton_);
    setTabOrder(nameButton_, practiseButton_);
    setTabOrder(practiseButton_, forgetButton_);
    setTabOrder(forgetButton_, deleteAllButton_);
    setTabOrder(deleteAllButton_, exportButton_);
    setTabOrder(exportButton_, closeButton_);
    resize(kPreferredSize);
}

void ProgressWindow::showEvent(QShowEvent* event) {
    // Sent before the window is mapped: fitted now, it never shows larger than the screen.
    if (!event->spontaneous() && !fitted_) {
        fitted_ = true;
        fitToScreen();
    }
    QWidget::showEvent(event);
}

void ProgressWindow::fitToScreen() {
    const QScreen* shown = screen();
    if (!shown)
        return;
    const QRect area = shown->availableGeometry();
    // The frame the window manager adds is known only once a window has been shown; what it
    // takes from the area is left for it.
    const QSize frame = frameGeometry().size() - size();
    const QSize room = area.size() - frame.expandedTo({0, 0});
    resize(size().boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));
    QRect placed = frameGeometry();
    placed.moveTopLeft({std::clamp(placed.left(), area.left(), area.right() - placed.width() + 1),
                        std::clamp(placed.top(), area.top(), area.bottom() - placed.height() + 1)});
    if (placed.topLeft() != frameGeometry().topLeft())
        move(placed.topLeft());
}

QChart& ProgressWindow::chart() const {
    return *chartView_->chart();
}

void ProgressWindow::connectReader() {
    connect(reader_, &ProgressReader::pupilsRead, this,
            [this](const QList<PupilChoice>& pupils, const QString& problem) {
                setProblem(kPupilsProblem, problem);
                fillChooser(pupils);
            });
    connect(reader_, &ProgressReader::chartRead, this,
            [this](const QList<ChartPoint>& points, const QString& problem) {
                setProblem(kChartProblem, problem);
                charted_ = points;
                drawChart();
            });
    connect(reader_, &ProgressReader::sessionsRead, this,
            [this](const QList<SessionRow>& rows, bool first, bool, const QString& problem) {
                if (first) {
                    setProblem(kSessionsProblem, problem);
                    sessionModel_->setRows(rows);
                } else {
                    if (!problem.isEmpty())
                        setProblem(kSessionsProblem, problem);
                    sessionModel_->addRows(rows);
                }
                updateNaming();
            });
    connect(reader_, &ProgressReader::missedRead, this,
            [this](const QList<MissedProblem>& problems, const QString& problem) {
                setProblem(kMissedProblem, problem);
                missed_ = problems;
                missedCounted_ = true;
                fillMissed();
                Q_EMIT missedProblemsCounted();
            });
    connect(reader_, &ProgressReader::boxesRead, this,
            [this](const QList<PupilBoxes>& pupils, const QString& problem) {
                setProblem(kBoxesProblem, problem);
                pupilBoxes_ = pupils;
                boxesRead_ = true;
                showBoxes();
            });
    connect(reader_, &ProgressReader::classRead, this,
            [this](const ClassFigures& figures, const QString& problem) {
                classFigures_ = figures;
                classView_->showProblem(
                    !problem.isEmpty()
                        ? ProgressWindow::tr("The history could not be read (%1).").arg(problem)
                    : figures.problemsCounted
                        ? QString()
                        : ProgressWindow::tr("Counting each pupil's problems\u2026"));
                classView_->showFigures(figures);
            });
    connect(reader_, &ProgressReader::reportRead, this,
            [this](const ReportContents& contents, const QString& problem) {
                const QString written =
                    problem.isEmpty() ? paintClassReport(contents, reportPath_) : problem;
                classView_->showProblem(
                    written.isEmpty()
                        ? ProgressWindow::tr("The report was saved as %1.").arg(reportPath_)
                        : written);
            });
    connect(
        reader_, &ProgressReader::historyExported, this,
        [this](const QString& path, const QString& problem) {
            erasureLine_->setText(
                problem.isEmpty()
                    ? ProgressWindow::tr("The history was saved as %1.")
                          .arg(QDir::toNativeSeparators(path))
                    : ProgressWindow::tr("The history could not be exported (%1).").arg(problem));
        });
    connect(reader_, &ProgressReader::sessionsNamed, this, [this](const QString& problem) {
        const QString name = naming_;
        naming_.clear();
        namingProblem_ = problem;
        showProblems();
        if (!problem.isEmpty()) {
            updateNaming();
            return;
        }
        nameEdit_->clear();
        PupilFilter named = shown_;
        named.key = pupilKey(storedName(name));
        // Sessions left without a name keep "(no name)" on screen; otherwise the named pupil
        // shows.
        readEverything(named);
    });
    connect(
        sessionModel_, &SessionTableModel::sortRequested, this,
        [this](int column, Qt::SortOrder order) { reader_->readSessions(shown_, column, order); });
    connect(reader_, &ProgressReader::sourceChanged, this, [this] { showProblems(); });
    connect(reader_, &ProgressReader::readingChanged, this, [this](bool reading) {
        if (reading) {
            busyDelay_.start();
            return;
        }
        busyDelay_.stop();
        showReading(false);
        Q_EMIT readingFinished();
    });
}

void ProgressWindow::showReading(bool reading) {
    readingLine_->setVisible(reading);
    readingBar_->setVisible(reading);
    if (reading)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void ProgressWindow::setHistoryProblem(const QString& problem) {
    historyProblem_ = problem;
    showProblems();
}

void ProgressWindow::setProblem(Problem kind, const QString& problem) {
    readProblems_[kind] = problem;
    showProblems();
}

void ProgressWindow::showProblems() {
    QStringList lines;
    for (const QString& line : {historyProblem_, reader_->sourceNote()})
        if (!line.isEmpty())
            lines << line;
    const auto read = std::find_if(readProblems_.begin(), readProblems_.end(),
                                   [](const QString& problem) { return !problem.isEmpty(); });
    if (read != readProblems_.end())
        lines << ProgressWindow::tr("The history could not be read (%1).").arg(*read);
    if (!namingProblem_.isEmpty())
        lines << namingProblem_;
    problemLine_->setText(lines.join(QLatin1Char('\n')));
    problemLine_->setVisible(!lines.isEmpty());
}

void ProgressWindow::reload() {
    readEverything(shown_);
}

PupilFilter ProgressWindow::chosenFilter() const {
    const int index = chooser_->currentIndex();
    if (index <= 0 || index > pupils_.size())
        return PupilFilter::all();
    return pupils_.at(index - 1).filter;
}

QString ProgressWindow::chosenPupilName() const {
    const int index = chooser_->currentIndex();
    if (index <= 0 || index > pupils_.size())
        return {};
    return pupils_.at(index - 1).name;
}

void ProgressWindow::readEverything(const PupilFilter& keep) {
    shown_ = keep;
    // The chart's and the table's quick reads first, then the chooser, then the count, which
    // takes longest.
    reader_->readChart(keep, kChartedSessions);
    reader_->readSessions(keep, sessionModel_->sortColumn(), sessionModel_->sortOrder());
    reader_->readPupils();
    countMissed(keep);
    // The class is read again only once it has been looked at: most visits never open it.
    if (classWanted_)
        readClass();
    updateNaming();
}

void ProgressWindow::readClass() {
    const QDateTime now = QDateTime::currentDateTime();
    reader_->readClass(weekStartUtc(now), familiesFromUtc(now));
}

void ProgressWindow::printReport(const QString& path) {
    reportPath_ = path;
    classView_->showProblem(ProgressWindow::tr("Reading the class record\u2026"));
    reader_->readReport(QDateTime::currentDateTime());
}

void ProgressWindow::readViews(const PupilFilter& filter) {
    shown_ = filter;
    reader_->readChart(filter, kChartedSessions);
    reader_->readSessions(filter, sessionModel_->sortColumn(), sessionModel_->sortOrder());
    countMissed(filter);
    updateNaming();
}

void ProgressWindow::countMissed(const PupilFilter& filter) {
    missed_.clear();
    missedCounted_ = false;
    fillMissed();
    missedStatus_->setText(ProgressWindow::tr("Counting..."));
    missedStatus_->show();
    reader_->readMissed(filter, kListedProblems);
    // After the count, the boxes, which read every first answer of the pupil chosen. A practice
    // and its boxes are one pupil's: a whole class's answers would be read for nothing, and on
    // a class server at the cost of its deadline.
    pupilBoxes_.clear();
    boxesRead_ = filter.everyone;
    showBoxes();
    if (!filter.everyone)
        reader_->readBoxes(filter);
}

void ProgressWindow::fillChooser(const QList<PupilChoice>& pupils) {
    pupils_ = pupils;
    int keepIndex = 0;
    {
        const QSignalBlocker quiet(chooser_);
        chooser_->clear();
        chooser_->addItem(ProgressWindow::tr("All pupils"));
        for (const PupilChoice& pupil : pupils_) {
            chooser_->addItem(pupil.label);
            // The pupil shown stays chosen: the one kept by a reload, or chosen while the list
            // was on its way.
            if (!shown_.everyone && pupil.filter.sameAs(shown_))
                keepIndex = chooser_->count() - 1;
        }
        chooser_->setCurrentIndex(keepIndex);
    }
    // A pupil no longer in the history: everyone's sessions show instead.
    if (keepIndex == 0 && !shown_.everyone)
        readViews(PupilFilter::all());
}

void ProgressWindow::showPupil() {
    readViews(chosenFilter());
    updateErasing();
}

namespace {

// One line of the chart: a pupil's sessions, or the class's days.
struct ChartLine {
    PupilFilter pupil;
    QString label;
    QList<QPointF> points;
};

qreal chartX(const QDateTime& time) {
    return static_cast<qreal>(time.toMSecsSinceEpoch());
}

// Everyone's sessions, a line for each pupil, named as the chooser names them.
QList<ChartLine> linesByPupil(const QList<ChartPoint>& points) {
    QList<ChartLine> lines;
    for (const ChartPoint& point : points) {
        auto line = std::find_if(lines.begin(), lines.end(),
                                 [&](const ChartLine& l) { return l.pupil.sameAs(point.pupil); });
        if (line == lines.end()) {
            lines.append({point.pupil, {}, {}});
            line = lines.end() - 1;
        }
        // The points come oldest first: the last name seen is the one typed last.
        line->label = point.pupil.key.isNull() ? noNameLabel() : point.name;
        line->points.append({chartX(point.finishedUtc), point.percentage});
    }
    std::sort(lines.begin(), lines.end(), [](const ChartLine& a, const ChartLine& b) {
        const bool aNamed = !a.pupil.key.isEmpty();
        const bool bNamed = !b.pupil.key.isEmpty();
        if (aNamed != bNamed)
            return aNamed;
        const int byName = a.label.localeAwareCompare(b.label);
        return byName != 0 ? byName < 0 : a.pupil.key < b.pupil.key;
    });
    return lines;
}

// The mean of each local day's sessions, drawn at the day's noon.
QList<QPointF> dailyAverages(const QList<ChartPoint>& points) {
    QList<QPointF> days;
    QDate day;
    double sum = 0;
    int count = 0;
    const auto close = [&] {
        if (count > 0)
            days.append({chartX(QDateTime(day, QTime(12, 0))), sum / count});
    };
    for (const ChartPoint& point : points) {
        const QDate pointDay = point.finishedUtc.toLocalTime().date();
        if (pointDay != day) {
            close();
            day = pointDay;
            sum = 0;
            count = 0;
        }
        sum += point.percentage;
        ++count;
    }
    close();
    return days;
}

} // namespace

void ProgressWindow::drawChart() {
    QChart& chart = *chartView_->chart();
    chart.removeAllSeries();
    // The chart gives an axis back, rather than deleting it, when it is removed.
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }

    // One line through different children would join sessions that have nothing in common.
    QList<ChartLine> lines;
    if (!shown_.everyone) {
        lines.append({shown_, ProgressWindow::tr("Percentage"), {}});
        for (const ChartPoint& point : charted_)
            lines.first().points.append({chartX(point.finishedUtc), point.percentage});
    } else {
        lines = linesByPupil(charted_);
        if (lines.size() > kChartedPupils)
            lines = {{PupilFilter::all(), ProgressWindow::tr("Class average per day"),
                      dailyAverages(charted_)}};
    }

    QDateTime first = QDateTime::currentDateTimeUtc().addSecs(-kDay);
    QDateTime last = QDateTime::currentDateTimeUtc();
    if (!charted_.isEmpty()) {
        first = charted_.first().finishedUtc;
        last = charted_.last().finishedUtc;
    }
    // A day's sessions are told apart by their time of day; dates alone would stack them on
    // one line under the same label repeated.
    const bool withinADay = first.secsTo(last) < kDay;
    if (withinADay) {
        // A single session, or several in one moment, still needs a span to draw on.
        first = first.addSecs(-kHour / 2);
        last = last.addSecs(kHour / 2);
    }

    auto* time = new QDateTimeAxis;
    time->setFormat(withinADay ? QLocale().timeFormat(QLocale::ShortFormat)
                               : QLocale().dateFormat(QLocale::ShortFormat));
    time->setTitleText(ProgressWindow::tr("Finished"));
    time->setRange(first.toLocalTime(), last.toLocalTime());
    time->setTickCount(5);
    auto* share = new QValueAxis;
    // Room above 100 % keeps a full score's dot whole rather than cut by the chart's edge.
    share->setRange(0, kChartTop);
    share->setTickType(QValueAxis::TicksDynamic);
    share->setTickAnchor(0);
    share->setTickInterval(20);
    share->setLabelFormat(QStringLiteral("%.0f"));
    share->setTitleText(ProgressWindow::tr("Percent"));
    chart.addAxis(time, Qt::AlignBottom);
    chart.addAxis(share, Qt::AlignLeft);

    // The grade boundaries, from the same rule the results screen grades by.
    for (const GradeBoundary& boundary : kGradeBoundaries) {
        auto* line = new QLineSeries;
        const double percent = boundary.score * 100;
        line->setName(ProgressWindow::tr("%1 from %2")
                          .arg(QString::fromLatin1(boundary.letter), percentText(boundary.score)));
        line->append(chartX(first), percent);
        line->append(chartX(last), percent);
        QPen pen(Qt::DashLine);
        pen.setWidthF(2);
        pen.setColor(boundary.letter[0] == 'A'   ? QColor(0, 128, 0)
                     : boundary.letter[0] == 'B' ? QColor(0, 0, 192)
                                                 : QColor(192, 96, 0));
        line->setPen(pen);
        chart.addSeries(line);
        line->attachAxis(time);
        line->attachAxis(share);
    }
    for (const ChartLine& line : lines) {
        auto* series = new QLineSeries;
        series->setName(line.label);
        // Dots show single sessions where they can be told apart; a long history is a line.
        series->setPointsVisible(line.points.size() <= 100);
        series->append(line.points);
        QPen pen = series->pen();
        // A single line keeps the colour it always had; several take the chart's own.
        if (lines.size() == 1)
            pen.setColor(QColor(192, 0, 0));
        pen.setWidthF(2);
        series->setPen(pen);
        chart.addSeries(series);
        series->attachAxis(time);
        series->attachAxis(share);
    }

    chartView_->setAccessibleDescription(
        charted_.isEmpty() ? ProgressWindow::tr("No sessions yet")
                           : ProgressWindow::tr("Sessions shown: %n; the last at %1", nullptr,
                                                static_cast<int>(charted_.size()))
                                 .arg(percentText(charted_.last().percentage / 100)));
}

void ProgressWindow::setNow(std::function<QDateTime()> now) {
    now_ = std::move(now);
    showBoxes();
}

void ProgressWindow::showBoxes() {
    const QDateTime now = now_();
    boxes_ = !shown_.everyone && pupilBoxes_.size() == 1 ? pupilBoxes_.first().boxes
                                                         : QList<ProblemBox>();
    const BoxCounts counts = countBoxes(boxes_, now);
    const bool due = counts.due > 0;
    practiseButton_->setEnabled(due);
    boxCounts_->setText(boxesRead_ && !shown_.everyone
                            ? ProgressWindow::tr("Learnt: %1   Learning: %2   Due today: %3")
                                  .arg(counts.learnt)
                                  .arg(counts.learning)
                                  .arg(counts.due)
                            : QString());
    QString status;
    if (boxesRead_ && !due) {
        const std::optional<QDateTime> next = nextDue(boxes_);
        if (shown_.everyone)
            status = ProgressWindow::tr("Choose a pupil to practise their due problems.");
        else if (next)
            status = ProgressWindow::tr("Nothing is due; the next problem falls due on %1.")
                         .arg(QLocale().toString(next->toLocalTime().date(), QLocale::ShortFormat));
        else
            status = ProgressWindow::tr("Nothing is due.");
    }
    dueStatus_->setText(status);
    practiseButton_->setAccessibleDescription(status);
}

void ProgressWindow::fillMissed() {
    // A count that failed says so on the problem line, not "Nothing missed.".
    if (missedCounted_)
        missedStatus_->setText(missed_.isEmpty() && readProblems_[kMissedProblem].isEmpty()
                                   ? ProgressWindow::tr("Nothing missed.")
                                   : QString());
    missedStatus_->setVisible(!missedStatus_->text().isEmpty());
    missedList_->setRowCount(0);
    missedList_->setRowCount(static_cast<int>(missed_.size()));
    for (int row = 0; row < missed_.size(); ++row) {
        const MissedProblem& problem = missed_.at(row);
        missedList_->setItem(row, 0, cell(problem.problem));
        missedList_->setItem(row, 1, cell(QLocale().toString(problem.timesAsked), Qt::AlignRight));
        missedList_->setItem(row, 2, cell(QLocale().toString(problem.timesMissed), Qt::AlignRight));
    }
}

void ProgressWindow::updateNaming() {
    // One pupil's sessions, or those without a name: all pupils' together would mix children.
    const bool onePupil = !shown_.everyone;
    nameEdit_->setEnabled(onePupil);
    nameButton_->setEnabled(onePupil && naming_.isEmpty() &&
                            table_->selectionModel()->hasSelection() &&
                            !nameEdit_->text().trimmed().isEmpty());
    if (forgetButton_)
        updateErasing();
}

void ProgressWindow::nameChosenSessions() {
    QStringList ids;
    for (const QModelIndex& row :
         table_->selectionModel()->selectedRows(SessionTableModel::kSessionId))
        ids << sessionModel_->row(row.row()).id;
    naming_ = nameEdit_->text();
    namingProblem_.clear();
    showProblems();
    updateNaming();
    reader_->nameSessions(ids, naming_, shown_);
}

void ProgressWindow::setEraser(std::shared_ptr<HistoryEraser> eraser) {
    eraser_ = std::move(eraser);
    forgetButton_->setVisible(eraser_ != nullptr);
    deleteAllButton_->setVisible(eraser_ != nullptr);
    updateErasing();
}

QString ProgressWindow::erasureText() const {
    return erasureLine_->text();
}

void ProgressWindow::updateErasing() {
    forgetButton_->setEnabled(eraser_ && !erasing_ && !chosenPupilName().isEmpty());
    deleteAllButton_->setEnabled(eraser_ && !erasing_);
}

namespace {

// Asks before a removal, without waiting in the handler: the box reports when it is answered.
void confirm(QWidget* parent, const QString& title, const QString& text, const QString& action,
             std::function<void()> confirmed) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Cancel, parent);
    box->setObjectName(QStringLiteral("erasureQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* yes = box->addButton(action, QMessageBox::DestructiveRole);
    box->setDefaultButton(QMessageBox::Cancel);
    QObject::connect(box, &QMessageBox::buttonClicked, parent,
                     [yes, confirmed = std::move(confirmed)](QAbstractButton* clicked) {
                         if (clicked == yes)
                             confirmed();
                     });
    box->open();
}

} // namespace

void ProgressWindow::askToForget() {
    const QString name = chosenPupilName();
    if (!eraser_ || erasing_ || name.isEmpty())
        return;
    confirm(this, ProgressWindow::tr("Forget this pupil"),
            ProgressWindow::tr("Forget %1? Every session and answer of %1 is removed from this "
                               "computer's history, and from the class server where this "
                               "account may delete. Other computers' history files keep "
                               "their copies.")
                .arg(name),
            ProgressWindow::tr("Forget"), [this, name] {
                erase([name](HistoryEraser& eraser) { return eraser.forgetPupil(name); });
            });
}

// The dialog is opened, not run: a press over the accessibility bus gets its answer at once,
// and a second press while the dialog is open does nothing.
void ProgressWindow::askWhereToExport() {
    if (exportDialog_)
        return;
    const QString perSession = ProgressWindow::tr("One line per session (*.csv)");
    const QString perCard = ProgressWindow::tr("One line per card (*.csv)");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    exportDialog_ = new QFileDialog(this, ProgressWindow::tr("Export the history"),
                                    QDir(folder).filePath(ProgressWindow::tr("history.csv")));
    exportDialog_->setObjectName(QStringLiteral("exportDialog"));
    exportDialog_->setAttribute(Qt::WA_DeleteOnClose);
    exportDialog_->setAcceptMode(QFileDialog::AcceptSave);
    exportDialog_->setDefaultSuffix(QStringLiteral("csv"));
    exportDialog_->setNameFilters({perSession, perCard});
    connect(exportDialog_, &QFileDialog::fileSelected, this,
            [this, perSession](const QString& path) {
                if (path.isEmpty() || !exportDialog_)
                    return;
                reader_->exportHistory(path, exportDialog_->selectedNameFilter() == perSession);
            });
    exportDialog_->open();
}

// Opened like the export's dialog, not run, for the same reasons.
void ProgressWindow::askWhereToReport() {
    if (reportDialog_)
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    reportDialog_ = new QFileDialog(this, ProgressWindow::tr("Print report"),
                                    QDir(folder).filePath(ProgressWindow::tr("class report.pdf")),
                                    ProgressWindow::tr("PDF files (*.pdf)"));
    reportDialog_->setObjectName(QStringLiteral("reportDialog"));
    reportDialog_->setAttribute(Qt::WA_DeleteOnClose);
    reportDialog_->setAcceptMode(QFileDialog::AcceptSave);
    reportDialog_->setDefaultSuffix(QStringLiteral("pdf"));
    connect(reportDialog_, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (!path.isEmpty())
            printReport(path);
    });
    reportDialog_->open();
}

void ProgressWindow::askToDeleteAll() {
    if (!eraser_ || erasing_)
        return;
    confirm(this, ProgressWindow::tr("Delete the whole history"),
            ProgressWindow::tr("Delete the whole history of this computer? Every session and "
                               "answer kept here is removed: the history file's sessions, the "
                               "sessions waiting for the class server, the file of records "
                               "waiting beside the history and the damaged copies kept aside. "
                               "The class server is not touched."),
            ProgressWindow::tr("Delete"),
            [this] { erase([](HistoryEraser& eraser) { return eraser.deleteWholeHistory(); }); });
}

void ProgressWindow::erase(std::function<ErasureReport(HistoryEraser&)> removal) {
    if (!eraser_ || erasing_)
        return;
    erasing_ = true;
    updateErasing();
    // The removal waits for the history's writer and the class server: on a thread of its own,
    // which outlives the window should it be closed meanwhile.
    auto report = std::make_shared<ErasureReport>();
    QThread* worker = QThread::create(
        [eraser = eraser_, report, removal = std::move(removal)] { *report = removal(*eraser); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, [this, report] {
        erasing_ = false;
        erasureLine_->setText(report->text);
        erasureLine_->show();
        updateErasing();
        reload();
        Q_EMIT erasureFinished(report->done);
    });
    worker->start();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace numbrook
