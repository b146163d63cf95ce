#include "shell/AboutBox.h"

#include "shell/HelpText.h"
#include "app/ScreenFlow.h"

#include <QLabel>
#include <QPushButton>

namespace numbrook {

AboutBox::AboutBox(ScreenFlow& flow) : Screen(flow, aboutLayout(), Border::Dialog) {
    control<QWidget>(QStringLiteral("Pic_ApplicationIcon"))
        .setAccessibleName(QStringLiteral("Palette and pencil"));
    connect(&control<QPushButton>(QStringLiteral("Cmd_OK")), &QPushButton::clicked, this,
            &AboutBox::ok);
}

void AboutBox::ok() {
    flow().about().unload();
}

void AboutBox::closeRequested() {
    ok();
}

void AboutBox::load() {
    centreOnDisplayInWholeTwips();
    const ProgramState& state = flow().state();
    control<QLabel>(QStringLiteral("Lbl_IconWorks")).setText(state.productTitle);
    control<QLabel>(QStringLiteral("Lbl_Info")).setText(aboutAddressLine());
    control<QLabel>(QStringLiteral("Lbl_InfoValues")).setText(aboutTelephoneLine());
    control<QLabel>(QStringLiteral("Lbl_Version")).setText(state.versionText);
}

} // namespace numbrook
