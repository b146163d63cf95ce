#include "SoakRun.h"

#include "DueBoxes.h"
#include "PdfInspection.h"
#include "ScreenCheck.h"
#include "SessionCountOracle.h"
#include "SessionOracle.h"
#include "controls/PictureBox.h"
#include "controls/SSCheck.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"
#include "drill/DrillScreen.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace numbrook::testing {

namespace {

constexpr int kLongestSession = 5;
// Every so many attempts a session is ended on purpose with the key E.
constexpr int kEndWithKeyEvery = 40;
// Every so many certificates the PDF is read back for the pupil's name.
constexpr int kReadPdfEvery = 10;

const QString kAnotherSession = QStringLiteral("Do you want to run another session?");
const QString kNothingTicked = QStringLiteral(
    "You did not select any option.  Select one by point and click on the white square box in "
    "front of desired option.");
const QString kSavedAsPdf =
    QStringLiteral("No printer could be used, so the certificate was saved as a PDF file:\n");

// The top-level windows alive, by class. A window the program lost track of would stay alive
// unseen by the leak checker, which counts only memory nothing points to.
QString openWindows() {
    QStringList names;
    for (const QWidget* w : QApplication::topLevelWidgets())
        names << QString::fromLatin1(w->metaObject()->className());
    names.sort();
    return names.join(QLatin1Char(' '));
}

QString shown(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}
QString shown(const QByteArray& bytes) {
    return QLatin1Char('"') + QString::fromLatin1(bytes.toPercentEncoding(" ,-.")) +
           QLatin1Char('"');
}
QString shown(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
template <typename T>
requires std::is_arithmetic_v<T> QString shown(T value) {
    return QString::number(value);
}

// Keys arrive where the keyboard sends them: the focus widget of the active window.
void typeOn(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QApplication::setActiveWindow(&window);
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == &window ? target : &window, key, modifiers);
    openQueuedBoxes();
}

// A failed check reports itself through QTest and makes the step return false, so the soak
// stops at the first fault with the steps that led to it.
#define SOAK_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition))                                                                          \
            return fail(QString(what), __LINE__);                                                  \
    } while (false)

#define SOAK_COMPARE(actual, expected)                                                             \
    do {                                                                                           \
        const auto& actual_ = (actual);                                                            \
        const auto& expected_ = (expected);                                                        \
        if (!(actual_ == expected_))                                                               \
            return fail(QStringLiteral("%1 is %2, expected %3")                                    \
                            .arg(QStringLiteral(#actual), shown(actual_), shown(expected_)),       \
                        __LINE__);                                                                 \
    } while (false)

#define SOAK_TRY(step)                                                                             \
    do {                                                                                           \
        if (!(step))                                                                               \
            return false;                                                                          \
    } while (false)

} // namespace

DrillScreen& SoakRun::drill() const {
    return openScreen(program_->flow.drill(), "the drill screen");
}
ResultsScreen& SoakRun::results() const {
    return openScreen(program_->flow.results(), "the results screen");
}

QString SoakRun::drillText(const QString& name) const {
    return drill().control<QLabel>(name).text();
}

QString SoakRun::resultsText(const char* name) const {
    return results().control<SSPanel>(QString::fromLatin1(name)).text();
}

void SoakRun::pressF2() {
    typeOn(results(), Qt::Key_F2);
}

bool SoakRun::fail(const QString& what, int line) {
    const QStringList lastSteps = trace_.mid(std::max<qsizetype>(0, trace_.size() - 40));
    const QString message = QStringLiteral("%1\n   seed %2, attempt %3 (%4 whole sessions before, "
                                           "program run %5); steps of this attempt:\n     %6")
                                .arg(what)
                                .arg(seed_)
                                .arg(attempts_)
                                .arg(counts_.sessions)
                                .arg(counts_.programRuns)
                                .arg(lastSteps.join(QStringLiteral("\n     ")));
    QTest::qFail(qPrintable(message), __FILE__, line);
    return false;
}

bool SoakRun::play(int atLeast, int atMost, std::chrono::steady_clock::duration budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (counts_.sessions < atMost &&
           (counts_.sessions < atLeast || std::chrono::steady_clock::now() < deadline)) {
        trace_.clear();
        ++attempts_;
        if (program_)
            step(QStringLiteral("another session from the %1 screen, settings %2, sound %3")
                     .arg(entry_ == Entry::Drill ? QStringLiteral("results")
                                                 : QStringLiteral("welcome"),
                          shown(file_->line()),
                          soundOn_ ? QStringLiteral("on") : QStringLiteral("off")));
        else
            SOAK_TRY(startProgram());
        if (entry_ == Entry::Welcome) {
            if (file_ && chance(0.15))
                SOAK_TRY(startPractice());
            else
                SOAK_TRY(startFromOperationChoice());
        }
        bool programEnded = false;
        SOAK_TRY(playCards(programEnded));
        if (programEnded)
            continue;
        SOAK_TRY(checkHandOver());
        ++counts_.sessions;
        SOAK_TRY(leaveResults());
    }
    program_.reset();
    return true;
}

// ---- program start and the operation-choice screen ----

bool SoakRun::startProgram() {
    program_ = std::make_unique<ProgramHarness>(&printer_);
    ++counts_.programRuns;
    // The program's own draws (pool, rows, colours, tunes) differ from run to run too.
    program_->random.useGeneratorWhenEmpty(random_());
    // Any time of day, so that some sessions run across midnight.
    program_->clock.setTime(chance(0.2) ? QTime(23, 58).addSecs(between(0, 119))
                                        : QTime(0, 0).addSecs(between(0, 86399)));
    if (chance(0.7)) {
        // As a teacher might have left it: any range, a short session.
        const bool narrow = chance(0.7);
        file_ = StoredSettings{double(narrow ? between(-20, 20) : between(-999, 999)),
                               double(narrow ? between(-20, 20) : between(-999, 999)),
                               double(between(1, kLongestSession))};
        QFile file(settingsPath());
        SOAK_CHECK(file.open(QIODevice::WriteOnly), "settings file cannot be written");
        file.write(file_->line());
    } else {
        file_.reset();
    }
    step(QStringLiteral("program start, settings file %1")
             .arg(file_ ? shown(file_->line()) : QStringLiteral("missing")));
    program_->flow.start();
    SOAK_CHECK(program_->flow.welcome().exists() && program_->flow.welcome().get()->isVisible(),
               "the welcome screen is shown at start");
    entry_ = Entry::Welcome;
    return true;
}

bool SoakRun::startFromOperationChoice() {
    ProgramHarness& h = *program_;
    step(QStringLiteral("Continue"));
    h.flow.welcome().get()->action(QStringLiteral("mcontinue")).trigger();
    SOAK_CHECK(h.flow.operationChoice().exists(), "Continue opens the operation choice");
    OperationChoiceScreen& form = *h.flow.operationChoice().get();
    if (chance(0.1)) {
        step(QStringLiteral("Continue again"));
        h.flow.welcome().get()->action(QStringLiteral("mcontinue")).trigger();
        SOAK_CHECK(h.flow.operationChoice().get() == &form,
                   "a second Continue opens no second screen");
    }
    ticked_ = {true, false, false, false};
    SOAK_TRY(checkBoxes(form));
    for (int box = 0; box < 4; ++box) {
        if (chance(0.35))
            SOAK_TRY(toggleBox(form, box));
    }

    const int runs = chance(0.5) ? 0 : chance(0.7) ? 1 : 2;
    for (int run = 0; run < runs; ++run)
        SOAK_TRY(runReinitial(form, AnswerMix::Count, false));
    if (!file_ || file_->count > kLongestSession)
        SOAK_TRY(runReinitial(form, AnswerMix::ShortCount, true));

    if (chance(0.12)) {
        for (int box = 0; box < 4; ++box) {
            if (ticked_[static_cast<std::size_t>(box)])
                SOAK_TRY(toggleBox(form, box));
        }
    }
    if (std::none_of(ticked_.begin(), ticked_.end(), [](bool t) { return t; })) {
        SOAK_TRY(nextWithNothingTicked(form));
        while (std::none_of(ticked_.begin(), ticked_.end(), [](bool t) { return t; })) {
            for (int box = 0; box < 4; ++box) {
                if (chance(0.4))
                    SOAK_TRY(toggleBox(form, box));
            }
        }
    }

    advanceClock();
    sessionStart_ = h.clock.timeOfDay();
    step(QStringLiteral("NEXT"));
    QTest::mouseClick(&form.control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
    openQueuedBoxes();
    SOAK_CHECK(!h.flow.operationChoice().exists(), "NEXT closes the operation choice");
    SOAK_CHECK(h.flow.drill().exists(), "NEXT opens the drill screen");
    SOAK_CHECK(!h.flow.welcome().exists(), "the first card closes the welcome screen");
    SOAK_COMPARE(h.flow.soundOn(), true);
    soundOn_ = true;
    sessionOperations_ = ticked_;
    sessionCards_ = int(file_->count);
    practice_.clear();
    asked_.clear();
    right_ = 0;
    return true;
}

// As the progress window's button starts it: a practice of a few missed problems, fewer than
// the pool's rows, from the welcome screen.
bool SoakRun::startPractice() {
    ProgramHarness& h = *program_;
    QList<MissedProblem> missed;
    practice_.clear();
    sessionOperations_ = {};
    const int problems = between(1, 8);
    while (missed.size() < problems) {
        MissedProblem problem;
        const int op = between(1, 4);
        const int a = between(2, 12);
        const int b = between(2, 12);
        problem.operation = static_cast<Operation>(op);
        problem.left = op == 4 ? a * b : op == 2 ? std::max(a, b) : a;
        problem.right = op == 4 ? b : op == 2 ? std::min(a, b) : b;
        static const char* const kSigns[] = {" + ", " - ", " X ", " \u00F7 "};
        problem.problem = QString::number(problem.left) + QString::fromUtf8(kSigns[op - 1]) +
                          QString::number(problem.right);
        if (practice_.contains(problem.problem))
            continue;
        practice_ << problem.problem;
        missed << problem;
        sessionOperations_[static_cast<std::size_t>(op - 1)] = true;
    }
    firstBox_.clear();
    const QList<ProblemBox> boxes = missedOnce(missed);
    for (const ProblemBox& box : boxes)
        firstBox_.insert(box.problem, box.lastAsked);
    dealDue();

    advanceClock();
    sessionStart_ = h.clock.timeOfDay();
    step(QStringLiteral("practise %1").arg(practice_.join(QStringLiteral(", "))));
    h.flow.practise(boxes);
    ProgramHarness::settle();
    SOAK_CHECK(h.flow.drill().exists(), "a practice opens the drill screen");
    SOAK_CHECK(!h.flow.welcome().exists(), "the first card closes the welcome screen");
    SOAK_COMPARE(h.flow.soundOn(), true);
    SOAK_COMPARE(h.flow.practising(), true);
    SOAK_COMPARE(h.session().poolSize(), practiceCards_);
    soundOn_ = true;
    sessionCards_ = practiceCards_;
    asked_.clear();
    right_ = 0;
    ++counts_.practices;
    return true;
}

void SoakRun::dealDue() {
    dealt_ = firstBox_.keys();
    std::sort(dealt_.begin(), dealt_.end(), [this](const QString& a, const QString& b) {
        const QDateTime aAsked = firstBox_.value(a);
        const QDateTime bAsked = firstBox_.value(b);
        return aAsked != bAsked ? aAsked < bAsked : a < b;
    });
    practiceCards_ = std::min(int(dealt_.size()), int(file_->count));
    dealt_ = dealt_.mid(0, practiceCards_);
    comeBack_.clear();
}

bool SoakRun::toggleBox(OperationChoiceScreen& form, int box) {
    step(QStringLiteral("click box %1").arg(box + 1));
    QTest::mouseClick(&form.control<SSCheck>(QStringLiteral("Check3D%1").arg(box + 1)),
                      Qt::LeftButton);
    ticked_[static_cast<std::size_t>(box)] = !ticked_[static_cast<std::size_t>(box)];
    return checkBoxes(form);
}

bool SoakRun::checkBoxes(OperationChoiceScreen& form) {
    for (int box = 0; box < 4; ++box)
        SOAK_COMPARE(form.control<SSCheck>(QStringLiteral("Check3D%1").arg(box + 1)).isChecked(),
                     ticked_[static_cast<std::size_t>(box)]);
    return true;
}

bool SoakRun::nextWithNothingTicked(OperationChoiceScreen& form) {
    ProgramHarness& h = *program_;
    step(QStringLiteral("NEXT with nothing ticked"));
    const std::size_t shownBefore = h.messages.shown.size();
    h.messages.answers.push_back(kOkPressed);
    QTest::mouseClick(&form.control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
    openQueuedBoxes();
    SOAK_COMPARE(h.messages.shown.size(), shownBefore + 1);
    SOAK_COMPARE(h.messages.shown.back().text, kNothingTicked);
    SOAK_CHECK(h.messages.answers.empty(), "the warning is shown once");
    SOAK_CHECK(h.flow.operationChoice().exists() && !h.flow.drill().exists(),
               "the operation choice stays after the warning");
    ++counts_.nothingTickedWarnings;
    return checkBoxes(form);
}

bool SoakRun::runReinitial(OperationChoiceScreen& form, AnswerMix countMix, bool mustComplete) {
    ProgramHarness& h = *program_;
    const std::array<AnswerMix, 3> mixes{AnswerMix::Range, AnswerMix::Range, countMix};
    std::array<double, 3> kept{}; // largest, smallest, count as the dialog must keep them
    QStringList typed;
    int largestAsks = 0;
    bool cancelled = false;
    for (std::size_t prompt = 0; prompt < mixes.size() && !cancelled; ++prompt) {
        for (int asked = 0;; ++asked) {
            DialogAnswer a = randomDialogAnswer(random_, mixes[prompt]);
            while ((mustComplete || asked >= 3) && a.kind != DialogAnswer::Kind::Number)
                a = randomDialogAnswer(random_, mixes[prompt]);
            typed << a.text;
            largestAsks += prompt == 0 ? 1 : 0;
            if (a.kind == DialogAnswer::Kind::NotANumber)
                continue;
            if (a.kind == DialogAnswer::Kind::Cancel) {
                cancelled = true;
                break;
            }
            kept[prompt] = prompt == 2 ? servedCount(a.floored) : keptRangeValue(a.floored);
            break;
        }
    }

    step(QStringLiteral("Re-initial typing [%1]").arg(typed.join(QStringLiteral("|"))));
    const std::size_t askedBefore = h.input.asked.size();
    const std::size_t shownBefore = h.messages.shown.size();
    const double countBefore = h.flow.problemsPerSession();
    h.input.queue(typed);
    QTest::mouseClick(&form.control<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    openQueuedBoxes();

    SOAK_CHECK(h.input.answers.empty(), "every answer typed was asked for");
    SOAK_COMPARE(h.input.asked.size() - askedBefore, std::size_t(typed.size()));
    if (typed.size() > largestAsks)
        SOAK_COMPARE(h.input.asked[askedBefore + std::size_t(largestAsks)].prompt,
                     QStringLiteral("Enter the smallest number, between -999 and  %1, then select "
                                    "OK to continue.")
                         .arg(qint64(kept[0])));
    if (cancelled) {
        SOAK_COMPARE(h.flow.problemsPerSession(), countBefore);
        ++counts_.reinitialCancelled;
    } else {
        file_ = StoredSettings{kept[1], kept[0], kept[2]};
        SOAK_COMPARE(h.flow.problemsPerSession(), kept[2]);
        ++counts_.reinitialSaved;
    }
    SOAK_CHECK(h.flow.operationChoice().exists(), "Re-initial leaves the operation choice open");
    SOAK_COMPARE(h.messages.shown.size(), shownBefore); // saving went without a complaint
    return checkSettingsFile();
}

bool SoakRun::checkSettingsFile() {
    QFile file(settingsPath());
    if (!file_) {
        SOAK_CHECK(!file.exists(), "a settings file appeared though nothing was saved");
        return true;
    }
    SOAK_CHECK(file.open(QIODevice::ReadOnly), "the settings file cannot be read");
    const QByteArray content = file.readAll();
    const QString fault = settingsFileFault(content);
    SOAK_CHECK(fault.isEmpty(), QStringLiteral("settings file %1: %2").arg(shown(content), fault));
    SOAK_COMPARE(content, file_->line());
    return true;
}

// ---- the drill screen ----

bool SoakRun::playCards(bool& programEnded) {
    const int endAtCard = attempts_ % kEndWithKeyEvery == 0 ? between(1, sessionCards_) : 0;
    for (int card = 1; card <= sessionCards_ && !programEnded; ++card)
        SOAK_TRY(playCard(card, card == endAtCard, programEnded));
    return true;
}

bool SoakRun::playCard(int card, bool endHere, bool& programEnded) {
    ProgramHarness& h = *program_;
    SOAK_CHECK(h.flow.drill().exists() && !h.flow.results().exists(),
               "one drill screen and no results screen during the cards");
    SOAK_COMPARE(drill().control<SSCommand>(QStringLiteral("Command3D7")).text(),
                 QStringLiteral("Question %1 of %2").arg(card).arg(sessionCards_));
    SOAK_COMPARE(h.session().rightAnswers(), right_);

    const QString question = drillText(QStringLiteral("Label1"));
    const auto reading = readQuestion(question);
    SOAK_CHECK(reading, QStringLiteral("the question %1 is no whole sum").arg(shown(question)));
    SOAK_CHECK(sessionOperations_[static_cast<std::size_t>(reading->operation)],
               QStringLiteral("the question %1 uses an operation not ticked").arg(shown(question)));
    SOAK_CHECK(reading->operation != Sum::Subtraction || reading->answer >= 0,
               QStringLiteral("the subtraction %1 goes below zero").arg(shown(question)));
    const bool comingBack = !practice_.isEmpty() && card > practiceCards_;
    if (comingBack) {
        SOAK_COMPARE(question, comeBack_.at(card - practiceCards_ - 1));
    } else if (!practice_.isEmpty()) {
        SOAK_CHECK(dealt_.contains(question),
                   QStringLiteral("the practice asks %1, not due").arg(shown(question)));
        SOAK_CHECK(!asked_.contains(question),
                   QStringLiteral("the practice asks %1 twice").arg(shown(question)));
        asked_ << question;
    }
    const int rightBefore = right_;
    int rightPosition = 0;
    int matches = 0;
    QStringList answers;
    for (int k = 1; k <= 4; ++k) {
        const QString text = drillText(QStringLiteral("Label%1").arg(k + 1));
        answers << text;
        const auto value = readPlainWholeNumber(text);
        SOAK_CHECK(value, QStringLiteral("the answer %1 is no plain number").arg(shown(text)));
        if (*value == reading->answer) {
            rightPosition = k;
            ++matches;
        }
    }
    SOAK_CHECK(matches == 1, QStringLiteral("%1 shows the answers %2: the right one %3 times")
                                 .arg(shown(question), answers.join(QLatin1Char(' ')))
                                 .arg(matches));
    step(
        QStringLiteral("card %1: %2 [%3]").arg(card).arg(question, answers.join(QLatin1Char(' '))));
    SOAK_TRY(checkSoundIcons());

    bool answered = false;
    const int actions = between(0, 5);
    for (int action = 0; action < actions; ++action)
        SOAK_TRY(cardAction(rightPosition, answered));

    // A first answer moves the problem's box: right, to the second, not due before tomorrow;
    // wrong, back to the first, and a dealt card comes back at the end.
    if (!practice_.isEmpty() && answered) {
        if (right_ > rightBefore) {
            firstBox_.remove(question);
        } else {
            firstBox_.insert(question, QDateTime(h.clock.today(), h.clock.timeOfDay()));
            if (!comingBack) {
                comeBack_ << question;
                sessionCards_ += 1;
            }
        }
    }

    if (endHere) {
        step(QStringLiteral("key E"));
        typeOnDrill(Qt::Key_E, chance(0.5) ? Qt::ShiftModifier : Qt::NoModifier);
        SOAK_TRY(checkProgramEnded());
        ++counts_.endedWithKeyE;
        programEnded = true;
        return true;
    }

    advanceClock();
    const int beeps = h.alert.beeps;
    if (chance(0.5)) {
        step(QStringLiteral("click NEXT QUESTION"));
        QTest::mouseClick(&drill().control<SSCommand>(QStringLiteral("Command3D5")),
                          Qt::LeftButton);
    } else {
        step(QStringLiteral("key N"));
        typeOnDrill(Qt::Key_N, chance(0.3) ? Qt::ShiftModifier : Qt::NoModifier);
    }
    SOAK_COMPARE(h.alert.beeps, beeps + 1);
    SOAK_CHECK(!h.ended(), "NEXT QUESTION ended the program");
    h.sound.clear();
    return true;
}

bool SoakRun::cardAction(int rightPosition, bool& answered) {
    ProgramHarness& h = *program_;
    const int pick = between(0, 99);
    if (pick < 55) {
        const int k = chance(0.5) ? rightPosition : between(1, 4);
        return answer(k, pick >= 30, rightPosition, answered);
    }
    if (pick < 65)
        return switchSound();
    if (pick < 85) {
        // Letters the drill does not answer to; never E, which ends the program.
        static const char kInert[] = "fghijklmopqrstuvwxyz";
        const char letter = kInert[between(0, int(sizeof kInert) - 2)];
        const int numberBefore = h.session().questionNumber();
        const bool answeredBefore = h.session().card().answered;
        step(QStringLiteral("key %1").arg(QLatin1Char(letter)));
        typeOnDrill(Qt::Key(Qt::Key_A + (letter - 'a')),
                    chance(0.3) ? Qt::ShiftModifier : Qt::NoModifier);
        SOAK_CHECK(!h.ended(), "a letter key ended the program");
        SOAK_COMPARE(h.session().questionNumber(), numberBefore);
        SOAK_COMPARE(h.session().card().answered, answeredBefore);
        SOAK_CHECK(h.sound.events().empty(), "a letter key played a sound");
        return true;
    }
    const bool forward = chance(0.7);
    step(forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab"));
    typeOnDrill(forward ? Qt::Key_Tab : Qt::Key_Backtab);
    SOAK_CHECK(!h.ended() && h.flow.drill().exists(), "Tab left the drill screen");
    return true;
}

bool SoakRun::answer(int k, bool byKey, int rightPosition, bool& answered) {
    ProgramHarness& h = *program_;
    static const char kLetters[] = "ABCD";
    if (byKey) {
        step(QStringLiteral("key %1").arg(QLatin1Char(kLetters[k - 1])));
        typeOnDrill(Qt::Key(Qt::Key_A + k - 1), chance(0.3) ? Qt::ShiftModifier : Qt::NoModifier);
    } else {
        step(QStringLiteral("click %1").arg(QLatin1Char(kLetters[k - 1])));
        QTest::mouseClick(&drill().control<SSCommand>(QStringLiteral("Command3D%1").arg(k)),
                          Qt::LeftButton);
    }
    if (!answered) {
        answered = true;
        right_ += k == rightPosition ? 1 : 0;
    }
    ++counts_.answers;
    SOAK_CHECK(!h.ended() && h.flow.drill().exists(), "an answer left the drill screen");
    SOAK_COMPARE(h.session().card().answered, true);
    SOAK_COMPARE(h.session().rightAnswers(), right_);
    SOAK_CHECK(h.sound.events().empty() != soundOn_,
               soundOn_ ? "an answer with the sound on played nothing"
                        : "an answer with the sound off played a sound");
    h.sound.clear();
    return true;
}

bool SoakRun::switchSound() {
    ProgramHarness& h = *program_;
    step(soundOn_ ? QStringLiteral("sound off") : QStringLiteral("sound on"));
    QTest::mouseClick(&drill().control<PictureBox>(soundOn_ ? QStringLiteral("Picture8")
                                                            : QStringLiteral("Picture9")),
                      Qt::LeftButton);
    soundOn_ = !soundOn_;
    ++counts_.soundSwitches;
    SOAK_COMPARE(h.flow.soundOn(), soundOn_);
    return checkSoundIcons();
}

bool SoakRun::checkSoundIcons() {
    DrillScreen& d = drill();
    SOAK_COMPARE(d.control<PictureBox>(QStringLiteral("Picture8")).isVisibleTo(&d), soundOn_);
    SOAK_COMPARE(d.control<PictureBox>(QStringLiteral("Picture9")).isVisibleTo(&d), !soundOn_);
    return true;
}

void SoakRun::typeOnDrill(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    typeOn(drill(), key, modifiers);
}

// ---- the results screen ----

bool SoakRun::checkHandOver() {
    ProgramHarness& h = *program_;
    SOAK_CHECK(h.flow.results().exists() && !h.flow.drill().exists(),
               "exactly one of drill and results after the last card");
    SOAK_CHECK(!h.flow.welcome().exists(), "the welcome screen is back at the hand-over");
    SOAK_COMPARE(h.session().questionsAsked(), sessionCards_);
    const ExpectedResults expected = expectedResults(right_, sessionCards_);
    SOAK_COMPARE(resultsText("Panel3D9"), expected.banner);
    SOAK_COMPARE(resultsText("Panel3D2"), expected.gradeLetter);
    SOAK_COMPARE(resultsText("Panel3D6"),
                 QStringLiteral("TOTAL NUMBER OF QUESTION : %1").arg(sessionCards_));
    SOAK_COMPARE(resultsText("Panel3D8"),
                 expectedTimeLine(sessionStart_.secsTo(h.clock.timeOfDay())));
    SOAK_COMPARE(resultsText("Panel3D7"), QString());
    ProgramHarness::settle();
    SOAK_CHECK(h.flow.results().exists() && !h.flow.drill().exists(),
               "exactly one of drill and results once the event loop ran");
    SOAK_COMPARE(openWindows(), QStringLiteral("numbrook::BackdropScreen numbrook::ResultsScreen"));
    step(QStringLiteral("results: %1 of %2 right").arg(right_).arg(sessionCards_));
    return checkSettingsFile();
}

QString SoakRun::randomName() {
    static const QStringList kNames{
        QStringLiteral("SAM"),
        QStringLiteral("ALEX RIVERA"),
        QStringLiteral("JORDAN LEE"),
        QString::fromUtf8("Zo\u00EB \u00C5ngstr\u00F6m"),
        QString::fromUtf8("\u674E\u5C0F\u9F99"),
        QString(300, QLatin1Char('W')),
        QStringLiteral("  spaced  "),
        QStringLiteral("O'Brien & <b>Co</b>"),
        QStringLiteral("%1 %2 \\n"),
    };
    return kNames[between(0, int(kNames.size()) - 1)];
}

bool SoakRun::leaveResults() {
    ProgramHarness& h = *program_;
    h.messages.shown.clear();
    h.input.asked.clear();
    enum class Choice { Print, Next, F2 } choice = Choice::Next;
    QString name;
    for (;;) {
        const int pick = between(0, 99);
        if (pick < 30) {
            name = chance(0.35) ? QString() : randomName();
            if (name.isEmpty()) {
                step(QStringLiteral("F2, no name"));
                const int printsBefore = printer_.calls;
                h.input.answers.push_back(QString());
                pressF2();
                SOAK_CHECK(h.input.answers.empty(), "F2 asks for a name");
                SOAK_COMPARE(printer_.calls, printsBefore);
                SOAK_CHECK(h.messages.shown.empty(), "F2 without a name asked a question");
                SOAK_CHECK(h.flow.results().exists() && !h.ended(), "F2 without a name left");
                SOAK_CHECK(results()
                                   .control<SSPanel>(QStringLiteral("Panel3D1"))
                                   .isVisibleTo(&results()) &&
                               results()
                                   .control<SSPanel>(QStringLiteral("Panel3D3"))
                                   .isVisibleTo(&results()),
                           "F2 without a name hid the buttons");
                ++counts_.f2Cancelled;
                continue;
            }
            choice = Choice::F2;
        } else if (pick < 65) {
            choice = Choice::Print;
            name = chance(0.2) ? QString() : randomName();
        }
        break;
    }

    const bool printing = choice != Choice::Next;
    const bool yes = chance(0.75);
    if (printing) {
        h.input.answers.push_back(name);
        h.messages.answers.push_back(kOkPressed); // the note that the PDF was saved
    }
    h.messages.answers.push_back(yes ? kYesPressed : kNoPressed);
    advanceClock();
    printClock_.advance(1);

    static const char* const kChoiceNames[] = {"PRINT", "NEXT", "F2"};
    step(QStringLiteral("%1%2, %3")
             .arg(QLatin1String(kChoiceNames[int(choice)]),
                  printing ? QStringLiteral(" name %1").arg(shown(name)) : QString(),
                  yes ? QStringLiteral("Yes") : QStringLiteral("No")));
    switch (choice) {
    case Choice::Print:
        QTest::mouseClick(&results().control<SSPanel>(QStringLiteral("Panel3D3")), Qt::LeftButton);
        openQueuedBoxes();
        break;
    case Choice::Next:
        QTest::mouseClick(&results().control<SSPanel>(QStringLiteral("Panel3D1")), Qt::LeftButton);
        openQueuedBoxes();
        break;
    case Choice::F2:
        pressF2();
        break;
    }

    SOAK_CHECK(h.input.answers.empty(), "the name was asked for exactly when printing");
    SOAK_CHECK(h.messages.answers.empty(), "every scripted box was shown");
    if (printing)
        SOAK_TRY(checkPrinted(name));
    SOAK_CHECK(!h.messages.shown.empty(), "no question after the results");
    SOAK_COMPARE(h.messages.shown.back().text, kAnotherSession);
    SOAK_CHECK(h.messages.shown.back().buttons == MessageButtons::YesNo,
               "the question has Yes and No");
    h.messages.shown.clear();

    if (!yes) {
        SOAK_TRY(checkProgramEnded());
        return true;
    }
    SOAK_CHECK(!h.ended(), "Yes ended the program");
    // After a practice with nothing left due, Yes goes back to the welcome screen too.
    if (choice == Choice::F2 || (!practice_.isEmpty() && firstBox_.isEmpty())) {
        SOAK_CHECK(h.flow.welcome().exists() && h.flow.welcome().get()->isVisible(),
                   "Yes after F2 shows the welcome screen");
        SOAK_CHECK(!h.flow.practising(), "the practice is over once nothing is due");
        SOAK_CHECK(!h.flow.results().exists() && !h.flow.drill().exists(),
                   "Yes after F2 leaves only the welcome screen");
        entry_ = Entry::Welcome;
        return true;
    }
    SOAK_CHECK(h.flow.drill().exists() && !h.flow.results().exists() && !h.flow.welcome().exists(),
               "Yes opens the drill screen alone");
    SOAK_CHECK(!h.flow.poolRebuildPending(), "the drill screen rebuilt the pool");
    SOAK_COMPARE(h.session().questionNumber(), 1);
    SOAK_COMPARE(h.session().rightAnswers(), 0);
    entry_ = Entry::Drill;
    // The session start stays: a chain of sessions is timed from its first. After a practice
    // the problems due by then are practised.
    SOAK_COMPARE(h.flow.practising(), !practice_.isEmpty());
    if (!practice_.isEmpty()) {
        dealDue();
        SOAK_COMPARE(h.session().poolSize(), practiceCards_);
    }
    sessionCards_ = practice_.isEmpty() ? int(file_->count) : practiceCards_;
    asked_.clear();
    right_ = 0;
    return true;
}

bool SoakRun::checkPrinted(const QString& name) {
    ProgramHarness& h = *program_;
    SOAK_COMPARE(h.messages.shown.size(), std::size_t(2));
    const QString said = h.messages.shown.front().text;
    SOAK_CHECK(said.startsWith(kSavedAsPdf), QStringLiteral("after printing: %1").arg(shown(said)));
    const QString path = said.mid(kSavedAsPdf.size());
    SOAK_CHECK(path.startsWith(home_ + QStringLiteral("/Documents/")),
               QStringLiteral("the PDF %1 is outside the temporary home").arg(shown(path)));
    QFile pdf(path);
    SOAK_CHECK(pdf.open(QIODevice::ReadOnly), QStringLiteral("no PDF at %1").arg(shown(path)));
    SOAK_COMPARE(pdf.read(5), QByteArray("%PDF-"));
    pdf.close();
    const bool plainName = !name.isEmpty() && name == name.toUpper() &&
                           name.toLatin1() == name.toUtf8() && !name.contains(QLatin1Char('W'));
    if (canReadPdfs_ && plainName && counts_.pdfsSaved >= nextPdfToRead_) {
        SOAK_CHECK(pdfText(path).contains(name),
                   QStringLiteral("the PDF does not carry the name %1").arg(shown(name)));
        ++counts_.pdfsRead;
        nextPdfToRead_ = counts_.pdfsSaved + kReadPdfEvery;
    }
    QFile::remove(path);
    ++counts_.pdfsSaved;
    return true;
}

bool SoakRun::checkProgramEnded() {
    ProgramHarness& h = *program_;
    SOAK_CHECK(h.ended(), "the program did not end");
    SOAK_COMPARE(h.endCount(), 1);
    SOAK_CHECK(!h.flow.welcome().exists() && !h.flow.operationChoice().exists() &&
                   !h.flow.drill().exists() && !h.flow.results().exists() &&
                   !h.flow.backdrop().exists(),
               "a screen is left after the end");
    program_.reset();
    entry_ = Entry::Welcome;
    SOAK_COMPARE(openWindows(), QString());
    return true;
}

} // namespace numbrook::testing
