#pragma once

#include "controls/SSPanel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace numbrook::testing {

// The text a control shows: a label's, a button's or a 3-D panel's; empty for anything else.
inline QString shownText(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto* panel = qobject_cast<const SSPanel*>(w))
        return panel->text();
    return {};
}

} // namespace numbrook::testing
