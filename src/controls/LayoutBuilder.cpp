#include "controls/LayoutBuilder.h"

#include "controls/Colours.h"
#include "controls/CommandButton.h"
#include "controls/FontFaces.h"
#include "controls/LineControl.h"
#include "controls/PictureBox.h"
#include "controls/SSCheck.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"

#include <QCoreApplication>
#include <QLabel>
#include <ranges>

namespace numbrook {

namespace {

void applyColours(QWidget& widget, const ControlPlan& plan, QPalette::ColorRole textRole,
                  QPalette::ColorRole backRole) {
    if (plan.textColour)
        setPaletteColour(widget, textRole, toQColor(*plan.textColour));
    if (plan.backColour)
        setPaletteColour(widget, backRole, toQColor(*plan.backColour));
}

QWidget* createControl(QWidget& parent, const ControlPlan& plan, const QString& text) {
    switch (plan.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(text, &parent);
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment((plan.align == TextAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignTop);
        label->setAutoFillBackground(plan.backColour.has_value());
        if (plan.border) {
            label->setFrameShape(QFrame::Box);
            label->setLineWidth(1);
        }
        applyColours(*label, plan, QPalette::WindowText, QPalette::Window);
        return label;
    }
    case ControlKind::CommandButton: {
        return new CommandButton(text, &parent);
    }
    case ControlKind::PictureBox: {
        auto* box = new PictureBox(&parent);
        box->setPicture(plan.picture);
        box->setFocusPolicy(Qt::TabFocus);
        if (plan.backColour)
            box->setBackColour(toQColor(*plan.backColour));
        return box;
    }
    case ControlKind::Command3D: {
        auto* button = new SSCommand(&parent);
        button->setText(text);
        if (plan.textColour)
            button->setTextColour(toQColor(*plan.textColour));
        return button;
    }
    case ControlKind::Check3D: {
        auto* check = new SSCheck(&parent);
        check->setText(text);
        check->setChecked(plan.checked);
        return check;
    }
    case ControlKind::Panel3D: {
        auto* panel = new SSPanel(&parent);
        panel->setText(text);
        if (plan.textColour)
            panel->setTextColour(toQColor(*plan.textColour));
        if (plan.backColour)
            panel->setBackColour(toQColor(*plan.backColour));
        return panel;
    }
    case ControlKind::Line: {
        const QPoint from(twipsToPixels(plan.left), twipsToPixels(plan.top));
        const QPoint to(twipsToPixels(plan.width), twipsToPixels(plan.height));
        return new LineControl(from, to, plan.lineWidth, &parent);
    }
    }
    return nullptr;
}

} // namespace

QString translatedText(const QString& window, const QString& text) {
    if (text.isEmpty())
        return text;
    return QCoreApplication::translate(window.toLatin1().constData(), text.toUtf8().constData());
}

QRect twipsRect(const ControlPlan& control) {
    return QRect(twipsToPixels(control.left), twipsToPixels(control.top),
                 twipsToPixels(control.width), twipsToPixels(control.height));
}

void buildControls(QWidget& clientArea, const WindowPlan& plan) {
    // Later siblings paint over earlier ones, and the plan lists the front-most control first:
    // create from the back.
    for (const ControlPlan& control : plan.controls | std::views::reverse) {
        QWidget* widget =
            createControl(clientArea, control, translatedText(plan.name, control.text));
        widget->setObjectName(control.name);
        if (control.kind != ControlKind::Line)
            widget->setGeometry(twipsRect(control));
        if (control.font.isSet())
            widget->setFont(plannedFont(control.font));
        widget->setVisible(control.visible);
    }

    QWidget* previous = nullptr;
    for (const QString& name : plan.focusOrder) {
        auto* widget = clientArea.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace numbrook
