#pragma once

#include "controls/SSCheck.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace numbrook::testing {

// Whether a control's text fits the control as the control draws it, measured with the
// control's own font: empty when it does, else what it needs ("needs 130 x 20 px of 121 x 57").
// What must fit is the ink: a line box may reach below the control where the text itself has
// no descender, as it did with the design's own fonts.
inline QString textMisfit(QWidget& control, const QString& text) {
    const auto report = [](QSize needed, QSize room) {
        if (needed.width() <= room.width() && needed.height() <= room.height())
            return QString();
        return QStringLiteral("needs %1 x %2 px of %3 x %4")
            .arg(needed.width())
            .arg(needed.height())
            .arg(room.width())
            .arg(room.height());
    };
    const auto ink = [&text](const QFontMetrics& drawn, const QRect& area, int flags) {
        const QRect lines = drawn.boundingRect(area, flags, text);
        const bool oneLine = lines.height() <= drawn.height();
        const int height = oneLine
                               ? drawn.ascent() + qMax(0, drawn.tightBoundingRect(text).bottom())
                               : lines.height();
        return QSize(lines.width(), height);
    };
    if (auto* label = qobject_cast<QLabel*>(&control); label && label->wordWrap()) {
        const int frame = label->frameWidth();
        const QRect inner = label->rect().adjusted(frame, frame, -frame, -frame);
        return report(
            ink(QFontMetrics(label->font()), inner, Qt::TextWordWrap | int(label->alignment())),
            inner.size());
    }
    if (auto* panel = qobject_cast<SSPanel*>(&control))
        return report(ink(QFontMetrics(panel->paintFont()), panel->textArea(), panel->textFlags()),
                      panel->textArea().size());
    const QFontMetrics metrics(control.font());
    const QSize line(metrics.horizontalAdvance(text), metrics.height());
    if (qobject_cast<SSCheck*>(&control)) // the square, its bevel and the gap take their share
        return report(line, QSize(control.width() - (4 + 13 + 6 + 2), control.height()));
    if (qobject_cast<SSCommand*>(&control)) // the border and the bevel
        return report(line, QSize(control.width() - 6, control.height()));
    if (auto* button = qobject_cast<QPushButton*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return report(line, QSize(contents.width(), control.height()));
    }
    return QStringLiteral("is a control whose text this check cannot measure");
}

} // namespace numbrook::testing
