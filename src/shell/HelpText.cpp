#include "shell/HelpText.h"

#include "engine/SessionSettings.h"
#include "shell/MakerContact.h"

#include <QCoreApplication>

namespace numbrook {

namespace {

QString translated(const char* text) {
    return QCoreApplication::translate("numbrook::HelpText", text);
}

} // namespace

QString helpMessage() {
    const QChar lineFeed(10);
    QString text;
    text += QCoreApplication::translate(
        "numbrook::HelpText",
        "Select Re-initial from the main menu (The following menu after selecting the Continue) "
        "then enter the largest and smallest number that you want to work with in this session; "
        "including the negative numbers; between -999 to 999.");
    text += lineFeed;
    text += QCoreApplication::translate("numbrook::HelpText",
                                        " Defaul after run setup, the smallest number is 1, the "
                                        "largest number is 9, and %1 math problems per each "
                                        "session. ")
                .arg(kDefaultProblemsPerSession);
    text += lineFeed;
    text += lineFeed;
    text += QCoreApplication::translate("numbrook::HelpText",
                                        "You can turn on or turn off the digital effect sound by "
                                        "point and click on the ear or speaker icon.");
    text += lineFeed;
    text += lineFeed;
    text +=
        QCoreApplication::translate("numbrook::HelpText",
                                    "For more help, please call us at %1 between %2 %3. ")
            .arg(maker::kTelephone, translated(maker::kEveningHours), translated(maker::kTimeZone));
    return text;
}

QString aboutAddressLine() {
    return maker::kPostalAddress;
}

QString aboutTelephoneLine() {
    return QCoreApplication::translate("numbrook::HelpText", "Telephone support %1 (%2): %3")
        .arg(translated(maker::kEveningHours), translated(maker::kTimeZone), maker::kTelephone);
}

} // namespace numbrook
