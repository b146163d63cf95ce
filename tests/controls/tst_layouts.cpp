#include "ProgramHarness.h"
#include "ShownText.h"
#include "controls/LayoutBuilder.h"
#include "controls/LineControl.h"
#include "controls/PictureBox.h"
#include "controls/Pictures.h"
#include "controls/SSCheck.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"
#include "drill/DrillScreen.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/AboutBox.h"
#include "shell/HelpText.h"
#include "shell/WelcomeScreen.h"

#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace numbrook;
using namespace numbrook::testing;

Q_DECLARE_METATYPE(const WindowPlan*)

namespace {

// A freshly created window, before its load handler runs: the state the design describes.
std::unique_ptr<Screen> createFresh(ProgramHarness& h, const QString& name) {
    if (name == QLatin1String("startfrm"))
        return std::make_unique<WelcomeScreen>();
    if (name == QLatin1String("Form6"))
        return std::make_unique<OperationChoiceScreen>(h.messages);
    if (name == QLatin1String("Form1"))
        return std::make_unique<DrillScreen>(h.clock, h.random);
    if (name == QLatin1String("Form3"))
        return std::make_unique<ResultsScreen>(h.clock);
    if (name == QLatin1String("AboutBox"))
        return std::make_unique<AboutBox>();
    return nullptr;
}

const char* expectedClass(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label:
        return "QLabel";
    case ControlKind::CommandButton:
        return "numbrook::CommandButton";
    case ControlKind::PictureBox:
        return "numbrook::PictureBox";
    case ControlKind::Command3D:
        return "numbrook::SSCommand";
    case ControlKind::Check3D:
        return "numbrook::SSCheck";
    case ControlKind::Panel3D:
        return "numbrook::SSPanel";
    case ControlKind::Line:
        return "numbrook::LineControl";
    }
    return "";
}

QColor textColourOf(QWidget* w) {
    if (auto* button = qobject_cast<SSCommand*>(w))
        return button->textColour();
    return w->palette().color(QPalette::WindowText);
}

QColor backColourOf(QWidget* w) {
    return w->palette().color(QPalette::Window);
}

std::vector<const WindowPlan*> designedWindows() {
    return {&welcomeLayout(), &operationChoiceLayout(), &drillLayout(), &resultsLayout(),
            &aboutLayout()};
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowMatchesItsDesign_data();
    void windowMatchesItsDesign();
    void controlMatchesItsDesign_data();
    void controlMatchesItsDesign();
    void earlierControlsLieInFront_data();
    void earlierControlsLieInFront();
    void textsFitTheirControls_data();
    void textsFitTheirControls();
    void picturesAreDrawnAtDeviceResolution_data();
    void picturesAreDrawnAtDeviceResolution();
    void welcomeBannerIsPredrawnFromItsVectorForm();
};

void LayoutTest::windowMatchesItsDesign_data() {
    QTest::addColumn<const WindowPlan*>("plan");
    for (const WindowPlan* plan : designedWindows())
        QTest::newRow(qPrintable(plan->name)) << plan;
}

void LayoutTest::windowMatchesItsDesign() {
    QFETCH(const WindowPlan*, plan);
    ProgramHarness h;
    auto window = createFresh(h, plan->name);
    QVERIFY(window);
    window->show();
    QCOMPARE(window->objectName(), plan->name);
    QCOMPARE(window->clientArea().size(),
             QSize(twipsToPixels(plan->clientWidth), twipsToPixels(plan->clientHeight)));
    if (plan->background)
        QCOMPARE(window->backgroundColour(), toQColor(*plan->background));
    const QFontInfo font(window->font());
    QCOMPARE(window->font().pointSizeF(), plan->font.points);
    QCOMPARE(window->font().bold(), plan->font.bold);
    QVERIFY2(font.family().startsWith(QStringLiteral("Liberation")), qPrintable(font.family()));

    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->minimumSize(), window->maximumSize()); // a fixed border
    QCOMPARE(window->windowType() == Qt::Dialog, plan->name == QLatin1String("AboutBox"));
    if (!plan->icon.isEmpty()) {
        QVERIFY(!window->windowIcon().isNull());
        QCOMPARE(window->windowIcon().pixmap(32).toImage(),
                 pictures::icon(plan->icon).pixmap(32).toImage());
    }
}

void LayoutTest::controlMatchesItsDesign_data() {
    QTest::addColumn<const WindowPlan*>("plan");
    QTest::addColumn<QString>("control");
    for (const WindowPlan* plan : designedWindows())
        for (const ControlPlan& c : plan->controls)
            QTest::newRow(qPrintable(plan->name + QLatin1Char('.') + c.name)) << plan << c.name;
}

void LayoutTest::controlMatchesItsDesign() {
    QFETCH(const WindowPlan*, plan);
    QFETCH(QString, control);
    const ControlPlan& design = controlPlan(*plan, control);
    ProgramHarness h;
    auto window = createFresh(h, plan->name);
    window->show();

    auto* w = window->clientArea().findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
    QVERIFY2(w, "missing control");
    QCOMPARE(w->metaObject()->className(), expectedClass(design.kind));
    QCOMPARE(w->isVisibleTo(window.get()), design.visible);

    if (design.kind == ControlKind::Line) {
        auto* line = static_cast<LineControl*>(w);
        QCOMPARE(line->from(), QPoint(twipsToPixels(design.left), twipsToPixels(design.top)));
        QCOMPARE(line->to(), QPoint(twipsToPixels(design.width), twipsToPixels(design.height)));
        QCOMPARE(line->lineWidth(), design.lineWidth);
        return;
    }

    QCOMPARE(w->geometry(), twipsRect(design));
    QCOMPARE(testing::shownText(w), design.text);
    const FontPlan font = design.font.isSet() ? design.font : plan->font;
    QCOMPARE(w->font().pointSizeF(), font.points);
    QCOMPARE(w->font().bold(), font.bold);
    QVERIFY(!w->font().italic() && !w->font().underline() && !w->font().strikeOut());
    const QString family = QFontInfo(w->font()).family();
    const bool serif =
        font.face == QLatin1String("Times New Roman") || font.face == QLatin1String("MS Serif");
    QCOMPARE(family,
             serif ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Sans"));
    if (design.textColour)
        QCOMPARE(textColourOf(w), toQColor(*design.textColour));
    if (design.backColour)
        QCOMPARE(backColourOf(w), toQColor(*design.backColour));
    if (design.kind == ControlKind::Check3D)
        QCOMPARE(static_cast<SSCheck*>(w)->isChecked(), design.checked);
    if (design.kind == ControlKind::PictureBox)
        QCOMPARE(static_cast<PictureBox*>(w)->picture(), design.picture);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        QCOMPARE(label->frameShape() == QFrame::Box, design.border);
        QCOMPARE(bool(label->alignment() & Qt::AlignHCenter), design.align == TextAlign::Centre);
    }
}

void LayoutTest::earlierControlsLieInFront_data() {
    windowMatchesItsDesign_data();
}

void LayoutTest::earlierControlsLieInFront() {
    QFETCH(const WindowPlan*, plan);
    ProgramHarness h;
    auto window = createFresh(h, plan->name);
    // Qt paints later siblings over earlier ones.
    QList<QWidget*> paintOrder =
        window->clientArea().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    int previousIndex = paintOrder.size();
    for (const ControlPlan& c : plan->controls) {
        const int index = paintOrder.indexOf(
            window->clientArea().findChild<QWidget*>(c.name, Qt::FindDirectChildrenOnly));
        QVERIFY2(index >= 0 && index < previousIndex, qPrintable(c.name));
        previousIndex = index;
    }
}

void LayoutTest::textsFitTheirControls_data() {
    QTest::addColumn<const WindowPlan*>("plan");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points"); // 0: the control's own font
    for (const WindowPlan* plan : designedWindows())
        for (const ControlPlan& c : plan->controls)
            if (!c.text.isEmpty())
                QTest::newRow(qPrintable(plan->name + QLatin1Char('.') + c.name))
                    << plan << c.name << c.text << 0.0;
    // Texts the load handlers put in, at their longest.
    const auto add = [](const WindowPlan& plan, const char* control, const QString& text,
                        double points = 0) {
        QTest::newRow(qPrintable(plan.name + QLatin1Char('.') + QLatin1String(control) +
                                 QLatin1String(": ") + text.left(24)))
            << &plan << QString::fromLatin1(control) << text << points;
    };
    add(drillLayout(), "Command3D7", QStringLiteral("Question 50 of 50"));
    add(drillLayout(), "Label1", QStringLiteral("-999 X -999"));
    add(drillLayout(), "Label1", QStringLiteral("998001 ÷ -999"));
    add(drillLayout(), "Label2", QStringLiteral("-998001"));
    add(drillLayout(), "Label2", QStringLiteral("998201"));
    add(resultsLayout(), "Panel3D9", QStringLiteral("YOU MADE 100%, YOUR GRADE IS:"), 20);
    add(resultsLayout(), "Panel3D9",
        QStringLiteral("VERY GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION."),
        14);
    add(resultsLayout(), "Panel3D9",
        QStringLiteral("GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION."), 14);
    add(resultsLayout(), "Panel3D7", QStringLiteral("MAXIMILIAN ALEXANDER WASHINGTON-SMYTHE"));
    add(resultsLayout(), "Panel3D8", QStringLiteral("TOTAL TIME ELAPSED : 23:59:59"));
    add(resultsLayout(), "Panel3D6", QStringLiteral("TOTAL NUMBER OF QUESTION : 50"));
    add(resultsLayout(), "Panel3D4", QStringLiteral("TODAY'S DATE : 12/31/2026"));
    add(resultsLayout(), "Panel3D5", QStringLiteral("NUMBROOK "));
    add(resultsLayout(), "Panel3D2", QStringLiteral("B"));
    add(aboutLayout(), "Lbl_IconWorks", QStringLiteral("NUMBROOK "));
    add(aboutLayout(), "Lbl_Version", QStringLiteral(" VER. 4.00"));
    add(aboutLayout(), "Lbl_Info", aboutAddressLine());
    add(aboutLayout(), "Lbl_InfoValues", aboutTelephoneLine());
}

void LayoutTest::textsFitTheirControls() {
    QFETCH(const WindowPlan*, plan);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(double, points);
    ProgramHarness h;
    auto window = createFresh(h, plan->name);
    auto* w = window->clientArea().findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
    QVERIFY(w);
    QFont font = w->font();
    if (points > 0)
        font.setPointSizeF(points);
    const QFontMetrics metrics(font);
    const QRect box = w->rect();
    // What must fit is the ink: a line box may reach below the control where the text itself
    // has no descender, as it did with the design's own fonts.
    const auto inkFits = [&](const QFontMetrics& drawn, const QRect& area, int flags) {
        const QRect lines = drawn.boundingRect(area, flags, text);
        const bool oneLine = lines.height() <= drawn.height();
        const int inkHeight = oneLine
                                  ? drawn.ascent() + qMax(0, drawn.tightBoundingRect(text).bottom())
                                  : lines.height();
        return std::pair{lines.width() <= area.width(), inkHeight <= area.height()};
    };
    if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap()) {
        const int frame = label->frameWidth();
        const QRect inner = box.adjusted(frame, frame, -frame, -frame);
        const auto [wide, high] =
            inkFits(metrics, inner, Qt::TextWordWrap | int(label->alignment()));
        QVERIFY2(wide && high, "label text is clipped");
        return;
    }
    if (auto* panel = qobject_cast<SSPanel*>(w)) {
        if (control == QLatin1String("Panel3D7"))
            panel->setShrinkToFit(true); // as the results screen sets its name line
        panel->setFont(font);
        panel->setText(text);
        const auto [wide, high] =
            inkFits(QFontMetrics(panel->paintFont()), panel->textArea(), panel->textFlags());
        QVERIFY2(wide && high, "panel text is clipped");
        return;
    }
    // One line: the bevels and the check box's square take a few pixels of their own.
    int reserved = 6;
    if (qobject_cast<SSCheck*>(w))
        reserved = 4 + 13 + 6 + 2;
    else if (qobject_cast<QPushButton*>(w))
        reserved = 8;
    const int width = metrics.horizontalAdvance(text);
    QVERIFY2(
        width <= box.width() - reserved,
        qPrintable(QStringLiteral("needs %1 of %2 px").arg(width).arg(box.width() - reserved)));
    QVERIFY2(metrics.height() <= box.height(),
             qPrintable(
                 QStringLiteral("needs %1 px high of %2").arg(metrics.height()).arg(box.height())));
}

void LayoutTest::picturesAreDrawnAtDeviceResolution_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");
    QTest::newRow("welcome banner") << "welcome-banner" << QSize(646, 381);
    QTest::newRow("program icon") << "program-icon" << QSize(32, 32);
    QTest::newRow("about icon") << "about-icon" << QSize(32, 32);
    QTest::newRow("ear") << "ear" << QSize(32, 32);
    QTest::newRow("speaker") << "speaker" << QSize(24, 22);
    QTest::newRow("neutral face") << "face-neutral" << QSize(32, 32);
    QTest::newRow("smiling face") << "face-smiling" << QSize(32, 32);
}

void LayoutTest::picturesAreDrawnAtDeviceResolution() {
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    QVERIFY(pictures::exists(picture));
    QCOMPARE(pictures::naturalSize(picture), size);
    PictureBox box;
    box.setPicture(picture);
    box.resize(size + QSize(2, 2));
    const auto render = [&](qreal ratio) {
        QImage image((QSizeF(box.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        box.render(&image);
        return image;
    };
    const QImage sharp = render(2);
    const QImage enlarged =
        render(1).scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // An upscaled bitmap would match its enlargement pixel for pixel; a vector picture has
    // detail of its own at twice the resolution.
    int differing = 0;
    for (int y = 0; y < sharp.height(); ++y)
        for (int x = 0; x < sharp.width(); ++x)
            differing += sharp.pixel(x, y) != enlarged.pixel(x, y);
    QVERIFY2(differing > sharp.width() * sharp.height() / 50,
             qPrintable(QString::number(differing)));
}

void LayoutTest::welcomeBannerIsPredrawnFromItsVectorForm() {
    for (const qreal ratio : {1.0, 2.0}) {
        const QPixmap predrawn = pictures::predrawn(QStringLiteral("welcome-banner"), ratio);
        QCOMPARE(predrawn.size(), QSize(646, 381) * ratio);
        QCOMPARE(predrawn.devicePixelRatio(), ratio);
        QImage drawnNow(predrawn.size(), QImage::Format_ARGB32_Premultiplied);
        drawnNow.setDevicePixelRatio(ratio);
        drawnNow.fill(Qt::transparent);
        QPainter painter(&drawnNow);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        pictures::paint(painter, QStringLiteral("welcome-banner"),
                        QRectF(QPointF(0, 0), QSizeF(646, 381)));
        painter.end();
        QCOMPARE(predrawn.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawnNow);
    }
    QVERIFY(pictures::predrawn(QStringLiteral("welcome-banner"), 1.5).isNull());
}

QTEST_MAIN(LayoutTest)
#include "tst_layouts.moc"
