#include "results/ResultsScreen.h"

#include "controls/FontFaces.h"
#include "controls/LayoutBuilder.h"
#include "controls/SSPanel.h"
#include "screenbase/KeyPreview.h"

namespace numbrook {

ResultsScreen::ResultsScreen(const Clock& clock) : Screen(resultsLayout()), freshScreen_(clock) {
    const auto panel = [this](int n) {
        return &control<SSPanel>(QStringLiteral("Panel3D%1").arg(n));
    };
    next_ = panel(1);
    grade_ = panel(2);
    print_ = panel(3);
    date_ = panel(4);
    title_ = panel(5);
    questions_ = panel(6);
    name_ = panel(7);
    time_ = panel(8);
    banner_ = panel(9);
    connect(print_, &SSPanel::clicked, this, [this] { pressed(&ResultsScreen::printRequested); });
    connect(next_, &SSPanel::clicked, this, [this] { pressed(&ResultsScreen::nextRequested); });
    // Keyboard users reach both with Tab: NEXT first, then PRINT.
    print_->setActsAsButton(true);
    next_->setActsAsButton(true);
    name_->setShrinkToFit(true);
    // A language's own word for PRINT or NEXT may be wider than the English one; drawn a size
    // smaller it stays a whole word where a shortened "IMPR." would not read as one, and the
    // panel keeps its place and size.
    print_->setShrinkToFit(true);
    next_->setShrinkToFit(true);
    keyPreview_ = new KeyPreview(*this, [this](int code, bool repeated) {
        if (code != kKeyF2)
            return false;
        if (!repeated)
            Q_EMIT certificateKeyPressed();
        return true;
    });
}

void ResultsScreen::pressed(void (ResultsScreen::*signal)()) {
    // The screen opens where the drill's NEXT QUESTION was, under the pointer: the second half
    // of a double click there would land on PRINT or NEXT.
    if (freshScreen_.tooSoon())
        return;
    Q_EMIT(this->*signal)();
}

void ResultsScreen::prepare(const QString& title) {
    setWindowTitle(title);
    keyPreview_->setEnabled(true);
}

void ResultsScreen::showResult(const SessionResult& result, const ResultLines& lines) {
    QFont bannerFont = banner_->font();
    bannerFont.setPointSizeF(result.bannerPoints);
    banner_->setFont(bannerFont);
    banner_->setText(result.banner);
    grade_->setText(result.gradeLetter);
    name_->setText(QString());
    time_->setText(lines.time);
    questions_->setText(lines.questions);
    date_->setText(lines.date);
    title_->setText(lines.title);
    // Panels name themselves after their text; the two that act as buttons say what they do.
    print_->setAccessibleName(tr("Print certificate"));
    next_->setAccessibleName(tr("Next: another session or the end"));
    name_->setAccessibleName(tr("Name: %1").arg(QString()));
    // The focus lands on NEXT as the screen opens, and a screen reader says no more than that
    // control: the results go with it.
    // Under 70 % the screen shows a sentence in place of the percentage; the pupil hears both.
    const QString grade = result.gradeLetter.isEmpty() ? result.banner : result.gradeLetter;
    //: The results screen's lines as a screen reader says them: date, time, number of
    //: questions, the percentage, and the grade or the sentence shown below 70 %
    announce(tr("%1. %2. %3. %4 %5")
                 .arg(lines.date, lines.time, lines.questions, result.scoreLine, grade));
    freshScreen_.restart();
}

void ResultsScreen::showNameForPrinting(const QString& name) {
    name_->setText(name);
    name_->setAccessibleName(tr("Name: %1").arg(name));
    next_->hide();
    print_->hide();
    repaint();
}

} // namespace numbrook
