#pragma once

#include <QString>

namespace numbrook::maker {

// The maker's contact details as the about box and the help message show them. They are
// product configuration, kept here alone so that a reseller changes one file.
inline const QString kPostalAddress =
    QStringLiteral("1200 Lantern Mill Road, Cedar Falls, Iowa, USA 50613");
inline const QString kTelephone = QStringLiteral("(319) 555-0142");
// The hours and the time zone are said in the pupil's language (HelpText.cpp translates them).
inline constexpr const char* kEveningHours =
    QT_TRANSLATE_NOOP("numbrook::HelpText", "6 PM to 9 PM");
inline constexpr const char* kTimeZone = QT_TRANSLATE_NOOP("numbrook::HelpText", "central time");

} // namespace numbrook::maker
