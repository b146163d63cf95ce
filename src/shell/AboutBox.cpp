#include "shell/AboutBox.h"

#include "shell/HelpText.h"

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

} // namespace numbrook
