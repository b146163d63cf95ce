#include "shell/AboutBox.h"

#include "platform/KeyboardReturn.h"
#include "shell/HelpText.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>

namespace numbrook {

AboutBox::AboutBox() : Screen(aboutLayout(), Border::Dialog) {
    control<QWidget>(QStringLiteral("Pic_ApplicationIcon"))
        .setAccessibleName(tr("Palette and pencil"));
    connect(&control<QPushButton>(QStringLiteral("Cmd_OK")), &QPushButton::clicked, this,
            &AboutBox::okPressed);
}

void AboutBox::showTexts(const QString& title, const QString& version) {
    centreOnDisplayInWholeTwips();
    control<QLabel>(QStringLiteral("Lbl_IconWorks")).setText(title);
    control<QLabel>(QStringLiteral("Lbl_Info")).setText(aboutAddressLine());
    control<QLabel>(QStringLiteral("Lbl_InfoValues")).setText(aboutTelephoneLine());
    control<QLabel>(QStringLiteral("Lbl_Version")).setText(version);
}

void AboutBox::hideEvent(QHideEvent* event) {
    Screen::hideEvent(event);
    // The box opens over the welcome screen, which must have the keys again once it is gone.
    if (!event->spontaneous())
        returnKeyboardToTopWindow(this);
}

} // namespace numbrook
