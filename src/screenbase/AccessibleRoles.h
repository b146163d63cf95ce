#pragma once

class QWidget;

namespace numbrook {

// Qt describes a plain widget to screen readers as a "client" area, which desktops read out
// as a filler: the program's windows say they are windows and dialogs, panels say whether
// they are a line of text or a button, pictures are pictures (or buttons, where they switch
// something), and the design's buttons that only show a text are read as text. Safe to call
// more than once.
void installAccessibleRoles();

// For a widget whose content another control already carries for screen readers: it is
// reported as not showing, so a screen reader meets that content once. Call before the widget
// is first read by a screen reader.
void keepFromScreenReaders(QWidget& widget);

// For a widget that shows nothing but whose name a screen reader speaks each time it appears.
void markAsNotification(QWidget& widget);

} // namespace numbrook
