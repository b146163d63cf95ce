#pragma once

#include "plans/Palette.h"

#include <QString>
#include <optional>
#include <vector>

namespace numbrook {

// A window as designed: what exists when it has just been created, before its load handler
// runs. Lengths are twips (15 to a device-independent pixel at the design scale).

struct FontSpec {
    QString face; // design name; mapped to an installed face once, in FontFaces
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

struct ControlSpec {
    QString name;
    ControlKind kind = ControlKind::Label;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString text;
    FontSpec font;                 // unset: the window's own font
    std::optional<Rgb> textColour; // unset: the system's window text
    std::optional<Rgb> backColour; // unset: the system's window background
    bool visible = true;
    bool checked = false;
    bool border = false; // single-line border of a label
    TextAlign align = TextAlign::Left;
    QString picture;   // resource name of the picture a picture box shows
    int lineWidth = 1; // lines: from (left, top) to (width, height) taken as the end point
};

struct WindowSpec {
    QString name;
    QString caption;
    int clientWidth = 0;
    int clientHeight = 0;
    std::optional<Rgb> background;
    FontSpec font;
    QString icon;                      // resource name of the window icon, if any
    std::vector<ControlSpec> controls; // front to back: an earlier control lies in front
    std::vector<QString> focusOrder;   // keyboard focus order, by control name
};

const WindowSpec& welcomeLayout();         // startfrm
const WindowSpec& backdropLayout();        // startfor
const WindowSpec& operationChoiceLayout(); // Form6
const WindowSpec& drillLayout();           // Form1
const WindowSpec& resultsLayout();         // Form3
const WindowSpec& aboutLayout();           // AboutBox

const ControlSpec& controlSpec(const WindowSpec& window, const QString& name);

inline constexpr int kTwipsPerPixel = 15;
inline int twipsToPixels(double twips) {
    return static_cast<int>(twips / kTwipsPerPixel + (twips < 0 ? -0.5 : 0.5));
}

} // namespace numbrook
