#include "drill/DrillScreen.h"

#include "engine/DrillSession.h"
#include "engine/NumberText.h"
#include "platform/MessageBoxService.h"
#include "platform/RandomSource.h"
#include "results/ResultsScreen.h"
#include "controls/PictureBox.h"
#include "controls/SSCommand.h"
#include "shell/KeyPreview.h"
#include "app/ScreenFlow.h"
#include "app/SessionPool.h"
#include "shell/WelcomeScreen.h"

#include <QLabel>
#include <QTimer>
#include <stdexcept>

namespace numbrook {

namespace {

constexpr int kDanceInterval = 5;

enum Key : int { KeyA = 65, KeyB = 66, KeyC = 67, KeyD = 68, KeyE = 69, KeyN = 78 };

template <typename Step> void ignoringErrors(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

DrillScreen::DrillScreen(ScreenFlow& flow)
    : Screen(flow, drillLayout()), sound_(flow.services().sound, flow.services().random),
      freshCard_(flow.services().clock) {
    danceTimer_ = new QTimer(this);
    danceTimer_->setObjectName(QStringLiteral("Timer1"));
    danceTimer_->setInterval(kDanceInterval);
    feedback_ =
        std::make_unique<DrillFeedback>(*this, *danceTimer_, flow.state(), flow.services().random);
    connect(danceTimer_, &QTimer::timeout, this, [this] { feedback_->danceTick(); });
    danceTimer_->start();

    question_ = &control<QLabel>(QStringLiteral("Label1"));
    for (int i = 0; i < 4; ++i) {
        answers_[static_cast<std::size_t>(i)] =
            &control<QLabel>(QStringLiteral("Label%1").arg(i + 2));
        auto& button = control<SSCommand>(QStringLiteral("Command3D%1").arg(i + 1));
        connect(&button, &SSCommand::clicked, this, [this, i] { CheckAnswer(i + 1); });
    }
    counter_ = &control<SSCommand>(QStringLiteral("Command3D7"));
    connect(&control<SSCommand>(QStringLiteral("Command3D5")), &SSCommand::clicked, this,
            &DrillScreen::nextPressed);
    connect(&control<SSCommand>(QStringLiteral("Command3D6")), &SSCommand::clicked, this,
            &DrillScreen::Exit);
    connect(&control<PictureBox>(QStringLiteral("Picture8")), &PictureBox::clicked, this,
            &DrillScreen::switchSoundOff);
    connect(&control<PictureBox>(QStringLiteral("Picture9")), &PictureBox::clicked, this,
            &DrillScreen::switchSoundOn);

    keyPreview_ = new KeyPreview(
        *this, [this](int code, bool repeated) { return handleKey(code, repeated); });

    control<SSCommand>(QStringLiteral("Command3D5"))
        .setAccessibleName(QStringLiteral("Next question"));
    control<SSCommand>(QStringLiteral("Command3D6")).setAccessibleName(QStringLiteral("Exit"));
    control<PictureBox>(QStringLiteral("Picture8")).setAccessibleName(QStringLiteral("Sound on"));
    control<PictureBox>(QStringLiteral("Picture8"))
        .setAccessibleDescription(QStringLiteral("Click to switch the sound off"));
    control<PictureBox>(QStringLiteral("Picture9")).setAccessibleName(QStringLiteral("Sound off"));
    control<PictureBox>(QStringLiteral("Picture9"))
        .setAccessibleDescription(QStringLiteral("Click to switch the sound on"));
}

DrillScreen::~DrillScreen() = default;

void DrillScreen::load() {
    showSoundSwitch(flow().state().soundOn);
    ShowQuestion();
}

void DrillScreen::ShowQuestion() {
    ScreenFlow& f = flow();
    ProgramState& state = f.state();
    RandomSource& random = f.services().random;

    state.tickCount = 0;
    centreOnDisplay();
    feedback_->startDance();
    feedback_->labelsHome();
    if (state.poolRebuildPending) {
        state.poolRebuildPending = false;
        if (!buildPoolOrEnd(f))
            return;
        rowAsked_.fill(false);
        state.rightAnswerCount = 0;
    }
    setWindowTitle(state.productTitle);
    feedback_->hideFaces();
    keyPreview_->setEnabled(true);
    feedback_->newBackgroundColour();
    counter_->setText(QStringLiteral("Question %1 of %2")
                          .arg(state.questionNumber)
                          .arg(plainDecimal(state.problemsPerSession)));
    random.reseed();
    chooseRow();
    rowAsked_[static_cast<std::size_t>(state.currentRow)] = true;

    try {
        question_->setText(
            state.questionPool.at(static_cast<std::size_t>(state.currentRow)).question);
        layOutAnswers();
        f.welcome().unload();
        f.results().unload();
        repaint();
        freshCard_.restart();
    } catch (const std::exception& error) {
        f.services().messages.show(QStringLiteral(" HERE ") + QString::fromUtf8(error.what()));
        f.end();
    }
}

void DrillScreen::chooseRow() {
    ProgramState& state = flow().state();
    state.currentRow = chooseUnaskedRow(rowAsked_, state.poolSize, flow().services().random);
    state.answered = false;
}

void DrillScreen::layOutAnswers() {
    ProgramState& state = flow().state();
    const PoolRow& row = state.questionPool.at(static_cast<std::size_t>(state.currentRow));
    const AnswerLayout layout = rotateAnswers(flow().services().random);
    state.correctPosition = layout.correctPosition;
    for (std::size_t i = 0; i < answers_.size(); ++i) {
        state.startColumn = layout.columns[i];
        answers_[i]->setText(plainDecimal(row.column(state.startColumn)));
    }
    nameForScreenReaders();
}

void DrillScreen::nameForScreenReaders() {
    // The buttons carry only a letter and the numbers sit in labels beside them: tell a screen
    // reader which number each letter stands for.
    static const char* const kLetters[] = {"A", "B", "C", "D"};
    question_->setAccessibleName(QStringLiteral("Question: ") + question_->text());
    for (std::size_t i = 0; i < answers_.size(); ++i) {
        const QString answer =
            QStringLiteral("Answer %1: %2").arg(QLatin1String(kLetters[i]), answers_[i]->text());
        answers_[i]->setAccessibleName(answer);
        control<SSCommand>(QStringLiteral("Command3D%1").arg(i + 1)).setAccessibleName(answer);
    }
    counter_->setAccessibleName(counter_->text());
}

void DrillScreen::CheckAnswer(int k) {
    ProgramState& state = flow().state();
    const AnswerOutcome outcome = judgeAnswer(k, state.correctPosition, state.answered);
    const bool right = outcome.right;
    feedback_->markPressed(k);
    if (!right && state.soundOn) {
        paintBeforeSound();
        sound_.WrongAnswerBuzz();
        sound_.WrongAnswerBuzz();
    }
    feedback_->showNeutralFace(k);
    if (right) {
        feedback_->showSmilingFace(k);
        if (state.soundOn) {
            paintBeforeSound();
            state.lastColumn = sound_.PlayRewardTune().burstAspect(state.lastColumn);
            state.lastColumn = sound_.PlayRewardTune().burstAspect(state.lastColumn);
        }
    }
    if (outcome.counted) {
        state.answered = true;
        if (right)
            state.rightAnswerCount += 1;
    }
}

void DrillScreen::NextQuestion() {
    ScreenFlow& f = flow();
    ProgramState& state = f.state();
    ignoringErrors([&] { f.services().alert.beep(); });
    ignoringErrors([&] { feedback_->drawBurst(); });
    ignoringErrors([&] { state.questionNumber += 1; });
    if (sessionOver(state.questionNumber, state.problemsPerSession)) {
        f.show(f.results());
        return;
    }
    ignoringErrors([&] { ShowQuestion(); });
    if (f.hasEnded())
        return;
    ignoringErrors([&] { feedback_->resetAnswerCaptions(); });
}

void DrillScreen::Exit() {
    feedback_->clearDrawing();
    flow().end();
}

void DrillScreen::showSoundSwitch(bool on) {
    control<PictureBox>(QStringLiteral("Picture8")).setVisible(on);
    control<PictureBox>(QStringLiteral("Picture9")).setVisible(!on);
}

void DrillScreen::switchSoundOff() {
    flow().state().soundOn = false;
    showSoundSwitch(false);
}

void DrillScreen::switchSoundOn() {
    flow().state().soundOn = true;
    showSoundSwitch(true);
}

void DrillScreen::paintBeforeSound() {
    repaint();
}

void DrillScreen::nextPressed() {
    // The second click of a double click on NEXT QUESTION, or a press made while the burst
    // was drawing, would skip the new card before the pupil has seen it.
    if (freshCard_.tooSoon())
        return;
    NextQuestion();
}

bool DrillScreen::handleKey(int keyCode, bool repeated) {
    // A held key repeats: a held N would skip card after card, a held letter replay its
    // sounds long after the key is let go.
    if (repeated)
        return true;
    switch (keyCode) {
    case KeyA:
    case KeyB:
    case KeyC:
    case KeyD:
        CheckAnswer(keyCode - KeyA + 1);
        break;
    case KeyN:
        nextPressed();
        break;
    case KeyE:
        Exit();
        break;
    default:
        break;
    }
    // Whatever the key, the focused control gets nothing: Space or Enter on EXIT must not end
    // the program.
    return true;
}

void DrillScreen::closeRequested() {
    flow().end();
}

} // namespace numbrook
