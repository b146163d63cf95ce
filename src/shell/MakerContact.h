#pragma once

#include <QString>

namespace numbrook::maker {

// The maker's contact details as the about box and the help message show them. They are
// product configuration, kept here alone so that a reseller changes one file.
inline const QString kPostalAddress =
    QStringLiteral("1200 Lantern Mill Road, Cedar Falls, Iowa, USA 50613");
inline const QString kTelephone = QStringLiteral("(319) 555-0142");
inline const QString kEveningHours = QStringLiteral("6 PM to 9 PM");
inline const QString kTimeZone = QStringLiteral("central time");

} // namespace numbrook::maker
