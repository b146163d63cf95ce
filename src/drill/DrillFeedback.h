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
struct ProgramState;

// The drill screen's colours and motion: the background of each card, the dance of the answer
// labels, the faces over pressed buttons and the drawing burst of NEXT QUESTION. The rules
// that pick colours, places and shapes are plain functions; this applies them to the widgets.
class DrillFeedback {
public:
    DrillFeedback(Screen& screen, QTimer& danceTimer, ProgramState& state, RandomSource& random);

    void newBackgroundColour();
    void startDance();
    void danceTick();
    void labelsHome();
    void hideFaces();

    // k is the answer position 1..4 (A..D).
    void markPressed(int k);
    void showNeutralFace(int k);
    void showSmilingFace(int k);
    void resetAnswerCaptions();

    // Draws the burst straight onto the window, repainting as it grows.
    void drawBurst();
    void clearDrawing();

private:
    Screen& screen_;
    QTimer& danceTimer_;
    ProgramState& state_;
    RandomSource& random_;
    std::array<QLabel*, 4> answerLabels_{};
    std::array<SSCommand*, 4> answerButtons_{};
    std::array<PictureBox*, 6> faceBoxes_{}; // Picture1..Picture6
};

} // namespace numbrook
