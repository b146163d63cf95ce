#include "drill/DrillScreen.h"

#include "controls/PictureBox.h"
#include "controls/SSCommand.h"
#include "engine/NumberText.h"
#include "platform/Clock.h"
#include "platform/RandomSource.h"
#include "screenbase/KeyPreview.h"

#include <QLabel>
#include <QTimer>

namespace numbrook {

namespace {

constexpr int kDanceInterval = 5;

enum Key : int { KeyA = 65, KeyB = 66, KeyC = 67, KeyD = 68, KeyE = 69, KeyN = 78 };

} // namespace

DrillScreen::DrillScreen(const Clock& clock, RandomSource& random)
    : Screen(drillLayout()), freshCard_(clock) {
    danceTimer_ = new QTimer(this);
    danceTimer_->setObjectName(QStringLiteral("Timer1"));
    danceTimer_->setInterval(kDanceInterval);
    feedback_ = std::make_unique<DrillFeedback>(*this, *danceTimer_, random);
    connect(danceTimer_, &QTimer::timeout, this, [this] { feedback_->danceTick(); });
    danceTimer_->start();

    question_ = &control<QLabel>(QStringLiteral("Label1"));
    for (int i = 0; i < 4; ++i) {
        const auto at = static_cast<std::size_t>(i);
        answers_[at] = &control<QLabel>(QStringLiteral("Label%1").arg(i + 2));
        answerButtons_[at] = &control<SSCommand>(QStringLiteral("Command3D%1").arg(i + 1));
        connect(answerButtons_[at], &SSCommand::clicked, this, [this, i] { answer(i + 1); });
    }
    counter_ = &control<SSCommand>(QStringLiteral("Command3D7"));
    counter_->setDisplayOnly(true);
    auto& next = control<SSCommand>(QStringLiteral("Command3D5"));
    auto& exit = control<SSCommand>(QStringLiteral("Command3D6"));
    auto& speaker = control<PictureBox>(QStringLiteral("Picture8"));
    auto& ear = control<PictureBox>(QStringLiteral("Picture9"));
    next.setAccessibleName(DrillScreen::tr("Next question"));
    exit.setAccessibleName(DrillScreen::tr("Exit"));
    speaker.setAccessibleName(DrillScreen::tr("Sound on"));
    speaker.setAccessibleDescription(DrillScreen::tr("Click to switch the sound off"));
    ear.setAccessibleName(DrillScreen::tr("Sound off"));
    ear.setAccessibleDescription(DrillScreen::tr("Click to switch the sound on"));
    speaker.setActsAsButton(true);
    ear.setActsAsButton(true);
    connect(&next, &SSCommand::clicked, this, &DrillScreen::nextPressed);
    connect(&exit, &SSCommand::clicked, this, &DrillScreen::exitRequested);
    connect(&speaker, &PictureBox::clicked, this, [this] { switchSound(false); });
    connect(&ear, &PictureBox::clicked, this, [this] { switchSound(true); });

    keyPreview_ = new KeyPreview(
        *this, [this](int code, bool repeated) { return handleKey(code, repeated); });
}

DrillScreen::~DrillScreen() = default;

void DrillScreen::clearCard() {
    centreOnDisplay();
    feedback_->startDance();
    feedback_->labelsHome();
}

void DrillScreen::prepareCard(const QString& title, const QString& counterText) {
    setWindowTitle(title);
    feedback_->hideFaces();
    keyPreview_->setEnabled(true);
    feedback_->newBackgroundColour();
    counter_->setText(counterText);
}

void DrillScreen::showCard(const Card& card) {
    question_->setText(card.question);
    for (std::size_t i = 0; i < answers_.size(); ++i)
        answers_[i]->setText(plainDecimal(card.answers[i]));
    nameForScreenReaders();
}

void DrillScreen::cardShown() {
    repaint();
    freshCard_.restart();
}

void DrillScreen::nameForScreenReaders() {
    // The buttons carry only a letter and the numbers sit in labels beside them: tell a screen
    // reader which number each letter stands for.
    static const char* const kLetters[] = {"A", "B", "C", "D"};
    question_->setAccessibleName(tr("Question: %1").arg(question_->text()));
    for (std::size_t i = 0; i < answers_.size(); ++i) {
        const QString answer =
            tr("Answer %1: %2").arg(QLatin1String(kLetters[i]), answers_[i]->text());
        answers_[i]->setAccessibleName(answer);
        answerButtons_[i]->setAccessibleName(answer);
    }
    counter_->setAccessibleName(counter_->text());
}

void DrillScreen::showSoundSwitch(bool on) {
    control<PictureBox>(QStringLiteral("Picture8")).setVisible(on);
    control<PictureBox>(QStringLiteral("Picture9")).setVisible(!on);
}

void DrillScreen::switchSound(bool on) {
    showSoundSwitch(on);
    Q_EMIT soundSwitched(on);
}

void DrillScreen::answer(int position) {
    freshCard_.acted();
    Q_EMIT answerChosen(position);
}

void DrillScreen::nextPressed() {
    // The second click of a double click on NEXT QUESTION, or a press made while the burst
    // was drawing, would skip the new card before the pupil has seen it.
    if (freshCard_.tooSoon())
        return;
    Q_EMIT nextRequested();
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
        answer(keyCode - KeyA + 1);
        break;
    case KeyN:
        nextPressed();
        break;
    case KeyE:
        Q_EMIT exitRequested();
        break;
    default:
        break;
    }
    // Whatever the key, the focused control gets nothing: Space or Enter on EXIT must not end
    // the program.
    return true;
}

} // namespace numbrook
