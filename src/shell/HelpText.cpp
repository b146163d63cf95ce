#include "shell/HelpText.h"

#include "shell/MakerContact.h"

namespace numbrook {

QString helpMessage() {
    const QChar lineFeed(10);
    QString text;
    text += QStringLiteral(
        "Select Re-initial from the main menu (The following menu after selecting the Continue) "
        "then enter the largest and smallest number that you want to work with in this session; "
        "including the negative numbers; between -999 to 999.");
    text += lineFeed;
    text += QStringLiteral(" Defaul after run setup, the smallest number is 1, the largest number "
                           "is 9, and 50 math problems per each session. ");
    text += lineFeed;
    text += lineFeed;
    text += QStringLiteral("You can turn on or turn off the digital effect sound by point and "
                           "click on the ear or speaker icon.");
    text += lineFeed;
    text += lineFeed;
    text += QStringLiteral("For more help, please call us at %1 between %2 %3. ")
                .arg(maker::kTelephone, maker::kEveningHours, maker::kTimeZone);
    return text;
}

QString aboutAddressLine() {
    return maker::kPostalAddress;
}

QString aboutTelephoneLine() {
    return QStringLiteral("Telephone support %1 (%2): %3")
        .arg(maker::kEveningHours, maker::kTimeZone, maker::kTelephone);
}

} // namespace numbrook
