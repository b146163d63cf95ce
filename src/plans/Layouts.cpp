#include "plans/WindowPlan.h"

#include <iterator>
#include <stdexcept>

namespace numbrook {

namespace {

using K = ControlKind;

constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kYellowText = paletteColour(kYellow);
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kLightGrey{192, 192, 192};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kLightYellow{255, 255, 128};
constexpr Rgb kPaleYellow{255, 255, 192};
constexpr Rgb kLightCyan{128, 255, 255};
constexpr Rgb kLightGreen{128, 255, 128};

// Texts are kept in English, marked for the translation tools with their window's name as the
// context; the screens translate them when they build the controls.

// Face names as functions, not namespace-scope objects: the tables may be asked for during
// another file's static initialisation.
FontPlan windowFont() {
    return {QStringLiteral("MS Sans Serif"), 8.25, true};
}
QString times() {
    return QStringLiteral("Times New Roman");
}
QString msSerif() {
    return QStringLiteral("MS Serif");
}
QString systemFace() {
    return QStringLiteral("System");
}

ControlPlan control(const char* name, K kind, int left, int top, int width, int height) {
    ControlPlan c;
    c.name = QString::fromLatin1(name);
    c.kind = kind;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    return c;
}

WindowPlan makeWelcome() {
    WindowPlan w;
    w.name = QStringLiteral("startfrm");
    w.caption = QStringLiteral("startfrm");
    w.clientWidth = 9510;
    w.clientHeight = 6630;
    w.background = kNavy;
    w.font = windowFont();

    auto banner = control("Picture2", K::PictureBox, 0, 0, 9720, 5745);
    banner.picture = QStringLiteral("welcome-banner");
    w.controls.push_back(banner);

    w.controls.push_back(control("Picture1", K::PictureBox, 0, 0, 9510, 5775));

    auto welcome = control("Command3D1", K::Command3D, 0, 5820, 9495, 735);
    welcome.text =
        QString::fromUtf8(QT_TRANSLATE_NOOP("startfrm", "WELCOME   TO   Ostrel Software"));
    welcome.font = {times(), 15.75, true};
    welcome.textColour = kRed;
    w.controls.push_back(welcome);
    return w;
}

WindowPlan makeBackdrop() {
    WindowPlan w;
    w.name = QStringLiteral("startfor");
    w.clientWidth = 6720;
    w.clientHeight = 6030;
    return w;
}

} // namespace

WindowPlan operationChoicePlan(const std::vector<ChoiceBox>& boxes) {
    // The first box stands a little taller than the rest; each further box and the buttons
    // below them move down by one box's pitch.
    constexpr int kFirstBoxTop = 540;
    constexpr int kFirstBoxHeight = 375;
    constexpr int kSecondBoxTop = 900;
    constexpr int kBoxPitch = 300;
    constexpr int kBoxHeight = 315;
    // The window as designed holds four boxes.
    const int shift = (static_cast<int>(boxes.size()) - 4) * kBoxPitch;

    WindowPlan w;
    w.name = QStringLiteral("Form6");
    w.caption = QStringLiteral("Form6");
    w.clientWidth = 2295;
    w.clientHeight = 2580 + shift;
    w.background = kBlue;
    w.font = windowFont();

    auto label = control("Label1", K::Label, 0, 60, 2295, 435);
    label.text = QString::fromUtf8(QT_TRANSLATE_NOOP("Form6", "Select one or any combination"));
    label.align = TextAlign::Centre;
    label.border = true;
    label.backColour = kLightGrey;
    w.controls.push_back(label);

    w.focusOrder = {QStringLiteral("Command1")};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const bool first = i == 0;
        const int top = first ? kFirstBoxTop : kSecondBoxTop + static_cast<int>(i - 1) * kBoxPitch;
        ControlPlan box =
            control("", K::Check3D, 0, top, 2295, first ? kFirstBoxHeight : kBoxHeight);
        box.name = boxes[i].name;
        box.text = boxes[i].caption;
        box.checked = first;
        w.controls.push_back(box);
        w.focusOrder.push_back(boxes[i].name);
    }

    auto next = control("Command1", K::CommandButton, 0, 1800 + shift, 2295, 435);
    next.text = QString::fromUtf8(QT_TRANSLATE_NOOP("Form6", "NEXT"));
    w.controls.push_back(next);

    auto reinitial = control("Command2", K::CommandButton, 0, 2220 + shift, 2295, 375);
    reinitial.text = QString::fromUtf8(QT_TRANSLATE_NOOP("Form6", "Re-initial"));
    w.controls.push_back(reinitial);

    w.focusOrder.push_back(QStringLiteral("Command2"));
    return w;
}

namespace {

WindowPlan makeDrill() {
    WindowPlan w;
    w.name = QStringLiteral("Form1");
    w.caption = QStringLiteral("Form1");
    w.clientWidth = 9495;
    w.clientHeight = 6840;
    w.background = kNavy;
    w.font = windowFont();
    w.icon = QStringLiteral("program-icon");

    auto ear = control("Picture9", K::PictureBox, 4320, 4980, 495, 555);
    ear.picture = QStringLiteral("ear");
    w.controls.push_back(ear);

    auto speaker = control("Picture8", K::PictureBox, 4380, 5100, 390, 360);
    speaker.picture = QStringLiteral("speaker");
    speaker.visible = false;
    w.controls.push_back(speaker);

    auto smiling = control("Picture6", K::PictureBox, -60, -120, 615, 615);
    smiling.picture = QStringLiteral("face-smiling");
    smiling.visible = false;
    w.controls.push_back(smiling);

    auto neutral = control("Picture5", K::PictureBox, 300, 0, 615, 615);
    neutral.picture = QStringLiteral("face-neutral");
    neutral.visible = false;
    w.controls.push_back(neutral);

    const struct {
        const char* name;
        int left;
        int top;
    } faceBoxes[] = {{"Picture4", 5100, 3840},
                     {"Picture3", 5100, 2580},
                     {"Picture2", 480, 3840},
                     {"Picture1", 480, 2580}};
    for (const auto& f : faceBoxes) {
        auto box = control(f.name, K::PictureBox, f.left, f.top, 615, 615);
        box.visible = false;
        w.controls.push_back(box);
    }

    auto counter = control("Command3D7", K::Command3D, 3480, 5580, 2295, 495);
    counter.text = QStringLiteral("Command3D7");
    counter.font = {msSerif(), 12, true};
    counter.textColour = kYellowText;
    w.controls.push_back(counter);

    auto exit = control("Command3D6", K::Command3D, 6060, 5220, 2415, 735);
    exit.text = QString::fromUtf8(QT_TRANSLATE_NOOP("Form1", "EXIT"));
    exit.font = {times(), 20.25, true};
    exit.textColour = kRed;
    w.controls.push_back(exit);

    auto next = control("Command3D5", K::Command3D, 420, 5220, 2775, 735);
    next.text = QString::fromUtf8(QT_TRANSLATE_NOOP("Form1", "NEXT QUESTION"));
    next.font = {times(), 12.75, true};
    next.textColour = kBlue;
    w.controls.push_back(next);

    const struct {
        const char* name;
        const char* caption;
        int left;
        int top;
    } answerButtons[] = {{"Command3D4", "D", 5040, 3780},
                         {"Command3D3", "C", 5040, 2520},
                         {"Command3D2", "B", 420, 3780},
                         {"Command3D1", "A", 420, 2520}};
    for (const auto& b : answerButtons) {
        auto button = control(b.name, K::Command3D, b.left, b.top, 735, 735);
        button.text = QString::fromLatin1(b.caption);
        button.font = {times(), 26.25, true};
        button.textColour = kBlue;
        w.controls.push_back(button);
    }

    auto question = control("Label1", K::Label, 60, 420, 9255, 1395);
    question.text = QStringLiteral("5");
    question.align = TextAlign::Centre;
    question.font = {times(), 60, true};
    question.textColour = kRed;
    question.backColour = kLightCyan;
    w.controls.push_back(question);

    // Front to back like every control here: Label5 (D) first.
    const struct {
        const char* name;
        const char* caption;
    } answerLabels[] = {{"Label2", "A"}, {"Label3", "B"}, {"Label4", "C"}, {"Label5", "D"}};
    for (std::size_t i = std::size(answerLabels); i-- > 0;) {
        const auto& a = answerLabels[i];
        const TwipPosition home = kAnswerLabelHomes[i];
        auto label = control(a.name, K::Label, home.left, home.top, 3075, 735);
        label.text = QString::fromLatin1(a.caption);
        label.border = true;
        label.font = {times(), 30, false};
        label.backColour = kLightYellow;
        w.controls.push_back(label);
    }

    w.focusOrder = {
        QStringLiteral("Command3D6"), QStringLiteral("Command3D1"), QStringLiteral("Command3D2"),
        QStringLiteral("Command3D3"), QStringLiteral("Command3D4"), QStringLiteral("Command3D5"),
        QStringLiteral("Command3D7"), QStringLiteral("Picture1"),   QStringLiteral("Picture2"),
        QStringLiteral("Picture3"),   QStringLiteral("Picture4"),   QStringLiteral("Picture5"),
        QStringLiteral("Picture6"),   QStringLiteral("Picture8"),   QStringLiteral("Picture9")};
    return w;
}

WindowPlan makeResults() {
    WindowPlan w;
    w.name = QStringLiteral("Form3");
    w.caption = QStringLiteral("Form3");
    w.clientWidth = 9600;
    w.clientHeight = 6840;
    w.background = kLightYellow;
    w.font = windowFont();

    struct Line {
        const char* name;
        int left, top, width, height;
        const char* text;
        FontPlan font;
        Rgb text_colour;
        Rgb back;
    };
    const Line lines[] = {
        {"Panel3D5", 1200, 120, 7095, 735, "P5", {msSerif(), 24, false}, kRed, kLightYellow},
        {"Panel3D4", 2280, 960, 4935, 615, "P4", {msSerif(), 18, false}, kRed, kLightYellow},
        {"Panel3D8", 1680, 1680, 6135, 615, "P8", {msSerif(), 18, false}, kRed, kLightYellow},
        {"Panel3D6", 1440, 2400, 6615, 645, "P6", {msSerif(), 18, false}, kRed, kLightYellow},
        {"Panel3D7",
         1200,
         3120,
         6975,
         855,
         QT_TRANSLATE_NOOP("Form3", "YOUR NAME WILL BE HERE"),
         {msSerif(), 24, false},
         kGrey,
         kLightYellow},
        {"Panel3D9",
         600,
         4020,
         8415,
         855,
         "YOU MADE 00.00%, YOUR GRADE IS :",
         {times(), 19.5, false},
         kRed,
         kLightGreen},
        {"Panel3D2", 3840, 4920, 1935, 1815, "A", {times(), 77.25, true}, kRed, kLightGreen},
        {"Panel3D3",
         360,
         5520,
         1815,
         855,
         QT_TRANSLATE_NOOP("Form3", "PRINT"),
         {msSerif(), 24, true},
         kRed,
         kLightCyan},
        {"Panel3D1",
         7440,
         5520,
         1815,
         855,
         QT_TRANSLATE_NOOP("Form3", "NEXT"),
         {msSerif(), 24, true},
         kRed,
         kLightCyan},
    };
    for (const Line& l : lines) {
        auto panel = control(l.name, K::Panel3D, l.left, l.top, l.width, l.height);
        panel.text = QString::fromUtf8(l.text);
        panel.font = l.font;
        panel.textColour = l.text_colour;
        panel.backColour = l.back;
        panel.align = TextAlign::Centre;
        w.controls.push_back(panel);
    }
    return w;
}

WindowPlan makeAbout() {
    WindowPlan w;
    w.name = QStringLiteral("AboutBox");
    w.caption = QString::fromUtf8(QT_TRANSLATE_NOOP("AboutBox", "About"));
    w.clientWidth = 6945;
    w.clientHeight = 4335;
    w.background = kPaleYellow;
    w.font = {systemFace(), 9.75, true};
    w.icon = QStringLiteral("about-icon");

    auto icon = control("Pic_ApplicationIcon", K::PictureBox, 375, 855, 480, 480);
    icon.picture = QStringLiteral("about-icon");
    w.controls.push_back(icon);

    auto ok = control("Cmd_OK", K::CommandButton, 300, 1440, 615, 360);
    ok.text = QString::fromUtf8(QT_TRANSLATE_NOOP("AboutBox", "OK"));
    ok.font = {systemFace(), 9.75, true};
    w.controls.push_back(ok);

    // A line is given by its two end points: (left, top) to (width, height).
    auto line = control("lin_HorizontalLine1", K::Line, 240, 3045, 6900, 3060);
    line.lineWidth = 2;
    w.controls.push_back(line);

    struct Text {
        const char* name;
        int left, top, width, height;
        const char* text;
        double points;
        Rgb colour;
    };
    const Text texts[] = {
        {"Lbl_IconWorks", 1140, 120, 5775, 1515, "", 30, kRed},
        {"Lbl_Version", 1140, 1620, 2430, 435, "Version 3.20", 20.25, kRed},
        {"Lbl_Microsoft", 420, 2040, 6435, 915, "Ostrel Software ", 44.25, kMagenta},
        {"Lbl_Info", 300, 3180, 2670, 1110, "", 14.25, kBlue},
        {"Lbl_InfoValues", 3240, 3180, 3630, 1110, "", 14.25, kBlue},
    };
    for (const Text& t : texts) {
        auto label = control(t.name, K::Label, t.left, t.top, t.width, t.height);
        label.text = QString::fromLatin1(t.text);
        label.font = {times(), t.points, true};
        label.textColour = t.colour;
        label.backColour = kPaleYellow;
        w.controls.push_back(label);
    }
    return w;
}

} // namespace

const WindowPlan& welcomeLayout() {
    static const WindowPlan plan = makeWelcome();
    return plan;
}
const WindowPlan& backdropLayout() {
    static const WindowPlan plan = makeBackdrop();
    return plan;
}
const WindowPlan& drillLayout() {
    static const WindowPlan plan = makeDrill();
    return plan;
}
const WindowPlan& resultsLayout() {
    static const WindowPlan plan = makeResults();
    return plan;
}
const WindowPlan& aboutLayout() {
    static const WindowPlan plan = makeAbout();
    return plan;
}

const ControlPlan& controlPlan(const WindowPlan& window, const QString& name) {
    for (const ControlPlan& c : window.controls)
        if (c.name == name)
            return c;
    throw std::out_of_range("no control named " + name.toStdString());
}

} // namespace numbrook
