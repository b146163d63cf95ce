#include "drill/DrillScreen.h"

#include "controls/PictureBox.h"
#include "controls/SSCommand.h"
#include "engine/NumberText.h"
#include "platform/Clock.h"
#include "platform/RandomSource.h"
#include "screenbase/AccessibleRoles.h"
#include "screenbase/KeyPreview.h"

#include <QLabel>
#include <QTimer>

namespace numbrook {

namespace {

constexpr int kDanceInterval = 5;

enum Key : int { KeyA = 65, KeyB = 66, KeyC = 67, KeyD = 68, KeyE = 69, KeyN = 78 };

// A sign read out is a letter ("eight iks nine") or nothing at all: the number's sign as a word.
QString spokenNumber(double value) {
    if (value < 0)
        return DrillScreen::tr("minus %1").arg(plainDecimal(-value));
    return plainDecimal(value);
}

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
        // The button beside the number carries it for screen readers: one answer, one object.
        keepFromScreenReaders(*answers_[at]);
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
    nameForScreenReaders(card);
}

void DrillScreen::cardShown() {
    repaint();
    freshCard_.restart();
}

void DrillScreen::sayJudgement(bool right) {
    announce(right ? tr("Right") : tr("Wrong"));
}

QString DrillScreen::spokenQuestion(const Card& card) {
    const QString left = spokenNumber(card.left);
    const QString right = spokenNumber(card.right);
    switch (card.operation) {
    case Operation::Addition:
        return tr("%1 plus %2").arg(left, right);
    case Operation::Subtraction:
        return tr("%1 minus %2").arg(left, right);
    case Operation::Multiplication:
        return tr("%1 times %2").arg(left, right);
    case Operation::Division:
        return tr("%1 divided by %2").arg(left, right);
    }
    return card.question;
}

void DrillScreen::nameForScreenReaders(const Card& card) {
    // The buttons carry only a letter and the numbers sit in labels beside them: tell a screen
    // reader which number each letter stands for.
    static const char* const kLetters[] = {"A", "B", "C", "D"};
    const QString question = spokenQuestion(card);
    question_->setAccessibleName(tr("Question: %1").arg(question));
    for (std::size_t i = 0; i < answers_.size(); ++i)
        answerButtons_[i]->setAccessibleName(
            tr("Answer %1: %2").arg(QLatin1String(kLetters[i]), answers_[i]->text()));
    counter_->setAccessibleName(counter_->text());
    // The focus stays on EXIT from card to card, so only this reaches a screen reader.
    //: The card counter, then the question, as a screen reader says them on each new card
    announce(tr("%1: %2").arg(counter_->text(), question));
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
