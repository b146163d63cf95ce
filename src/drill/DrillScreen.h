#pragma once

#include "drill/DrillFeedback.h"
#include "engine/QuestionPool.h"
#include "engine/SoundModule.h"
#include "shell/DoubleClickGuard.h"
#include "shell/Screen.h"

#include <array>
#include <memory>

class QLabel;
class QTimer;

namespace numbrook {

class KeyPreview;
class SSCommand;

// Form1: the drill screen. It asks the cards of a session one at a time, checks and counts the
// answers, and hands over to the results screen after the last card.
class DrillScreen : public Screen {
    Q_OBJECT
public:
    explicit DrillScreen(ScreenFlow& flow);
    ~DrillScreen() override;

    void load() override;

    void ShowQuestion();
    void CheckAnswer(int k);
    void NextQuestion();
    void Exit();

    // Speaker while the sound is on, ear while it is off; exactly one is visible.
    void showSoundSwitch(bool on);
    void switchSoundOff();
    void switchSoundOn();

    bool rowAsked(int row) const { return rowAsked_.at(static_cast<std::size_t>(row)); }
    QTimer& danceTimer() const { return *danceTimer_; }
    DrillFeedback& feedback() { return *feedback_; }

protected:
    void closeRequested() override;

private:
    bool handleKey(int keyCode, bool repeated);
    // NEXT QUESTION by button or key N.
    void nextPressed();
    void chooseRow();
    void layOutAnswers();
    void nameForScreenReaders();
    // Sounds block until they have played: what the handler changed so far must be on
    // screen before they start.
    void paintBeforeSound();

    QTimer* danceTimer_ = nullptr;
    KeyPreview* keyPreview_ = nullptr;
    std::unique_ptr<DrillFeedback> feedback_;
    SoundModule sound_;
    DoubleClickGuard freshCard_;
    std::array<bool, kPoolRows> rowAsked_{};
    QLabel* question_ = nullptr;
    std::array<QLabel*, 4> answers_{};
    SSCommand* counter_ = nullptr;
};

} // namespace numbrook
