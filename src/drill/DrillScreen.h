#pragma once

#include "drill/DrillFeedback.h"
#include "engine/DrillSession.h"
#include "screenbase/DoubleClickGuard.h"
#include "screenbase/Screen.h"

#include <array>
#include <memory>

class QLabel;
class QTimer;

namespace numbrook {

class Clock;
class KeyPreview;
class RandomSource;
class SSCommand;

// Form1: the drill screen. It shows the card it is handed and the feedback on each answer, and
// reports the answers, NEXT QUESTION, EXIT and the sound switch.
class DrillScreen : public Screen {
    Q_OBJECT
public:
    DrillScreen(const Clock& clock, RandomSource& random);
    ~DrillScreen() override;

    // The steps of a new card before and after its question is known.
    void clearCard();
    void prepareCard(const QString& title, const QString& counterText);
    void showCard(const Card& card);
    // The card is on screen: a NEXT QUESTION from now on is the pupil's.
    void cardShown();
    // Said to a screen reader as the face shows it, after every press of an answer.
    void sayJudgement(bool right);

    // The question as a screen reader should say it: "8 times 9", not "8 X 9".
    static QString spokenQuestion(const Card& card);

    // Speaker while the sound is on, ear while it is off; exactly one is visible.
    void showSoundSwitch(bool on);

    QTimer& danceTimer() const { return *danceTimer_; }
    DrillFeedback& feedback() { return *feedback_; }

Q_SIGNALS:
    // position 1..4 = A..D
    void answerChosen(int position);
    void nextRequested();
    void exitRequested();
    void soundSwitched(bool on);

private:
    bool handleKey(int keyCode, bool repeated);
    // An answer button or its letter key.
    void answer(int position);
    // NEXT QUESTION by button or key N.
    void nextPressed();
    void switchSound(bool on);
    void nameForScreenReaders(const Card& card);

    QTimer* danceTimer_ = nullptr;
    KeyPreview* keyPreview_ = nullptr;
    std::unique_ptr<DrillFeedback> feedback_;
    DoubleClickGuard freshCard_;
    QLabel* question_ = nullptr;
    std::array<QLabel*, 4> answers_{};
    std::array<SSCommand*, 4> answerButtons_{};
    SSCommand* counter_ = nullptr;
};

} // namespace numbrook
