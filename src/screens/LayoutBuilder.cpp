#include "screens/LayoutBuilder.h"

#include "screens/FontFaces.h"
#include "screens/LineControl.h"
#include "screens/PictureBox.h"
#include "screens/SSCheck.h"
#include "screens/SSCommand.h"
#include "screens/SSPanel.h"

#include <QLabel>
#include <QPushButton>

#include <ranges>

namespace numbrook {

namespace {

void applyColours(QWidget& widget, const ControlSpec& spec, QPalette::ColorRole textRole,
                  QPalette::ColorRole backRole) {
    QPalette p = widget.palette();
    if (spec.textColour)
        p.setColor(textRole, toQColor(*spec.textColour));
    if (spec.backColour)
        p.setColor(backRole, toQColor(*spec.backColour));
    widget.setPalette(p);
}

QWidget* createControl(QWidget& parent, const ControlSpec& spec) {
    switch (spec.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(spec.text, &parent);
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment((spec.align == TextAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignTop);
        label->setAutoFillBackground(spec.backColour.has_value());
        if (spec.border) {
            label->setFrameShape(QFrame::Box);
            label->setLineWidth(1);
        }
        applyColours(*label, spec, QPalette::WindowText, QPalette::Window);
        return label;
    }
    case ControlKind::CommandButton: {
        auto* button = new QPushButton(spec.text, &parent);
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::PictureBox: {
        auto* box = new PictureBox(&parent);
        box->setPicture(spec.picture);
        box->setFocusPolicy(Qt::TabFocus);
        if (spec.backColour)
            box->setBackColour(toQColor(*spec.backColour));
        return box;
    }
    case ControlKind::Command3D: {
        auto* button = new SSCommand(&parent);
        button->setText(spec.text);
        if (spec.textColour)
            button->setTextColour(toQColor(*spec.textColour));
        return button;
    }
    case ControlKind::Check3D: {
        auto* check = new SSCheck(&parent);
        check->setText(spec.text);
        check->setChecked(spec.checked);
        return check;
    }
    case ControlKind::Panel3D: {
        auto* panel = new SSPanel(&parent);
        panel->setText(spec.text);
        if (spec.textColour)
            panel->setTextColour(toQColor(*spec.textColour));
        if (spec.backColour)
            panel->setBackColour(toQColor(*spec.backColour));
        return panel;
    }
    case ControlKind::Line: {
        const QPoint from(twipsToPixels(spec.left), twipsToPixels(spec.top));
        const QPoint to(twipsToPixels(spec.width), twipsToPixels(spec.height));
        return new LineControl(from, to, spec.lineWidth, &parent);
    }
    }
    return nullptr;
}

} // namespace

QRect twipsRect(const ControlSpec& control) {
    return QRect(twipsToPixels(control.left), twipsToPixels(control.top),
                 twipsToPixels(control.width), twipsToPixels(control.height));
}

void buildControls(QWidget& clientArea, const WindowSpec& spec) {
    // Later siblings paint over earlier ones, and the design lists the front-most control
    // first: create from the back.
    for (const ControlSpec& control : spec.controls | std::views::reverse) {
        QWidget* widget = createControl(clientArea, control);
        widget->setObjectName(control.name);
        if (control.kind != ControlKind::Line)
            widget->setGeometry(twipsRect(control));
        if (control.font.isSet())
            widget->setFont(designFont(control.font));
        widget->setVisible(control.visible);
    }

    QWidget* previous = nullptr;
    for (const QString& name : spec.focusOrder) {
        auto* widget = clientArea.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace numbrook
