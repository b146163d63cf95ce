#include "drill/DrillFeedback.h"

#include "controls/LayoutBuilder.h"
#include "controls/PictureBox.h"
#include "controls/SSCommand.h"
#include "drill/BurstPainter.h"
#include "engine/AnswerDance.h"
#include "engine/DrawingBurst.h"
#include "engine/FeedbackColours.h"
#include "screenbase/Screen.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace numbrook {

namespace {

QColor palette(int entry) {
    return toQColor(paletteColour(entry));
}

void setLabelBackground(QLabel& label, const QColor& colour) {
    QPalette p = label.palette();
    p.setColor(QPalette::Window, colour);
    label.setPalette(p);
}

const QString kNeutralFace = QStringLiteral("face-neutral");
const QString kSmilingFace = QStringLiteral("face-smiling");

} // namespace

DrillFeedback::DrillFeedback(Screen& screen, QTimer& danceTimer, RandomSource& random)
    : screen_(screen), danceTimer_(danceTimer), random_(random) {
    for (int i = 0; i < 4; ++i) {
        answerLabels_[static_cast<std::size_t>(i)] =
            &screen.control<QLabel>(QStringLiteral("Label%1").arg(i + 2));
        answerButtons_[static_cast<std::size_t>(i)] =
            &screen.control<SSCommand>(QStringLiteral("Command3D%1").arg(i + 1));
    }
    for (int i = 0; i < 6; ++i) {
        auto* box = &screen.control<PictureBox>(QStringLiteral("Picture%1").arg(i + 1));
        // A face answers nothing: Tab passing over it would land a screen reader on a picture
        // that does nothing, without a name while it is hidden.
        box->setFocusPolicy(Qt::NoFocus);
        faceBoxes_[static_cast<std::size_t>(i)] = box;
    }
}

void DrillFeedback::newBackgroundColour() {
    screen_.setBackgroundColour(toQColor(randomBackgroundColour(random_)));
}

void DrillFeedback::startDance() {
    tickCount_ = 0;
    danceTimer_.start();
}

void DrillFeedback::danceTick() {
    tickCount_ += 1;
    const DanceStep step = stepAnswerDance(tickCount_, random_);
    for (std::size_t i = 0; i < answerLabels_.size(); ++i)
        setLabelBackground(*answerLabels_[i], palette(step.colours[i]));
    if (step.atRest) {
        danceTimer_.stop();
        labelsHome();
        for (QLabel* label : answerLabels_)
            setLabelBackground(*label, palette(kYellow));
        return;
    }
    for (std::size_t i = 0; i < answerLabels_.size(); ++i)
        answerLabels_[i]->move(twipsToPixels(step.positions[i].left),
                               twipsToPixels(step.positions[i].top));
}

void DrillFeedback::labelsHome() {
    for (std::size_t i = 0; i < answerLabels_.size(); ++i)
        answerLabels_[i]->move(twipsToPixels(kAnswerLabelHomes[i].left),
                               twipsToPixels(kAnswerLabelHomes[i].top));
}

void DrillFeedback::hideFaces() {
    for (PictureBox* box : faceBoxes_)
        box->hide();
}

void DrillFeedback::markPressed(int k) {
    answerButtons_.at(static_cast<std::size_t>(k - 1))->setTextColour(palette(kLightRed));
}

void DrillFeedback::showNeutralFace(int k) {
    PictureBox* box = faceBoxes_.at(static_cast<std::size_t>(k - 1));
    box->setPicture(kNeutralFace);
    box->setAccessibleName(QCoreApplication::translate("numbrook::DrillFeedback", "Straight face"));
    box->show();
    box->setBackColour(palette(kLightMagenta));
}

void DrillFeedback::showSmilingFace(int k) {
    PictureBox* box = faceBoxes_.at(static_cast<std::size_t>(k - 1));
    box->setPicture(kSmilingFace);
    box->setAccessibleName(QCoreApplication::translate("numbrook::DrillFeedback", "Smiling face"));
    box->show();
    box->setBackColour(palette(randomPaletteEntry(random_)));
}

void DrillFeedback::resetAnswerCaptions() {
    static const char* const kCaptions[] = {"A", "B", "C", "D"};
    for (int i = 3; i >= 0; --i) {
        SSCommand* button = answerButtons_[static_cast<std::size_t>(i)];
        button->setTextColour(palette(kLightBlue));
        button->setText(QString::fromLatin1(kCaptions[i]));
    }
}

void DrillFeedback::drawBurst(double lastColumn) {
    const Burst burst = makeBurst(random_, lastColumn);
    ClientArea& area = screen_.clientArea();
    const QRect visible = area.rect();
    for (const BurstShape& shape : burst.shapes) {
        QRegion touched;
        {
            // The painter must be done with the layer before the window reads it back.
            QPainter painter(&area.drawingLayer());
            touched = paintBurstShape(painter, shape, burst.lineWidth) & visible;
        }
        if (!touched.isEmpty())
            area.repaint(touched);
    }
}

void DrillFeedback::clearDrawing() {
    screen_.clientArea().clearDrawing();
}

} // namespace numbrook
