#pragma once

#include "plans/Palette.h"
#include "plans/Twips.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace numbrook {

// A window's plan: what exists when it has just been created, before its load handler runs.
// Places and sizes are twips (Twips.h).

struct FontPlan {
    QString face; // a Windows face name such as "MS Sans Serif"; FontFaces maps it to one installed
                  // here
    double points = 0;
    bool bold = false;
    bool isSet() const { return !face.isEmpty(); }
};

enum class ControlKind {
    Label,
    CommandButton,
    PictureBox,
    Command3D, // SSCommand
    Check3D,   // SSCheck
    Panel3D,   // SSPanel
    Line,
};

enum class TextAlign { Left, Centre };

struct ControlPlan {
    QString name;
    ControlKind kind = ControlKind::Label;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString text;
    FontPlan font;                 // unset: the window's own font
    std::optional<Rgb> textColour; // unset: the system's window text
    std::optional<Rgb> backColour; // unset: the system's window background
    bool visible = true;
    bool checked = false;
    bool border = false; // single-line border of a label
    TextAlign align = TextAlign::Left;
    QString picture;   // resource name of the picture a picture box shows
    int lineWidth = 1; // lines: from (left, top) to (width, height) taken as the end point
};

struct WindowPlan {
    QString name;
    QString caption;
    int clientWidth = 0;
    int clientHeight = 0;
    std::optional<Rgb> background;
    FontPlan font;
    QString icon;                      // resource name of the window icon, if any
    std::vector<ControlPlan> controls; // front to back: an earlier control lies in front
    std::vector<QString> focusOrder;   // keyboard focus order, by control name
};

const WindowPlan& welcomeLayout();  // startfrm
const WindowPlan& backdropLayout(); // startfor
const WindowPlan& drillLayout();    // Form1
const WindowPlan& resultsLayout();  // Form3
const WindowPlan& aboutLayout();    // AboutBox

// One tick box of the operation-choice screen.
struct ChoiceBox {
    QString name;
    QString caption; // untranslated, in the context "Form6"
};
// Form6 with the given boxes from the top down, the first ticked; the buttons sit below the
// last box. The operations themselves are the rules' to list.
WindowPlan operationChoicePlan(const std::vector<ChoiceBox>& boxes);

const ControlPlan& controlPlan(const WindowPlan& window, const QString& name);

// Where the drill's answer labels Label2..Label5 (answers A..D) sit: their places in the drill
// window's plan, and where every card and the end of every dance put them back.
inline constexpr std::array<TwipPosition, 4> kAnswerLabelHomes{{
    {1200, 2520},
    {1200, 3780},
    {5820, 2520},
    {5820, 3780},
}};

} // namespace numbrook
