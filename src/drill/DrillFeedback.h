#pragma once

#include <array>

class QLabel;
class QTimer;

namespace numbrook {

class ClientArea;
class PictureBox;
class RandomSource;
class SSCommand;
class Screen;

// The drill screen's colours and motion: the background of each card, the dance of the answer
// labels, the faces over pressed buttons and the drawing burst of NEXT QUESTION. The rules
// that pick colours, places and shapes are plain functions; this applies them to the widgets.
class DrillFeedback {
public:
    DrillFeedback(Screen& screen, QTimer& danceTimer, RandomSource& random);

    void newBackgroundColour();
    // From the first step: the dance runs a fixed number of ticks per card.
    void startDance();
    int tickCount() const { return tickCount_; }
    void danceTick();
    void labelsHome();
    void hideFaces();

    // k is the answer position 1..4 (A..D).
    void markPressed(int k);
    void showNeutralFace(int k);
    void showSmilingFace(int k);
    void resetAnswerCaptions();

    // Draws the burst straight onto the window, repainting as it grows.
    // lastColumn: the tune's last note, which picks one of the burst's patterns.
    void drawBurst(double lastColumn);
    void clearDrawing();

private:
    Screen& screen_;
    QTimer& danceTimer_;
    int tickCount_ = 0;
    RandomSource& random_;
    std::array<QLabel*, 4> answerLabels_{};
    std::array<SSCommand*, 4> answerButtons_{};
    std::array<PictureBox*, 6> faceBoxes_{}; // Picture1..Picture6
};

} // namespace numbrook
