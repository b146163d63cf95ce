#pragma once

#include <QString>

namespace numbrook {

// The program's whole help, one message built afresh on every use.
QString helpMessage();

// The about box's two contact lines.
QString aboutAddressLine();
QString aboutTelephoneLine();

} // namespace numbrook
