#include "ProgramHarness.h"

#include "screens/FontFaces.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStandardPaths>

namespace numbrook::testing {

namespace {

Services servicesOf(ProgramHarness& h, CertificatePrinter* printerInstead) {
    return Services{h.messages,
                    h.input,
                    h.clock,
                    h.random,
                    h.sound,
                    h.alert,
                    printerInstead ? *printerInstead : h.printer,
                    h.location};
}

} // namespace

ProgramHarness::ProgramHarness(CertificatePrinter* printerInstead)
    : flow((QStandardPaths::setTestModeEnabled(true), installFontSubstitutions(), state),
           servicesOf(*this, printerInstead)) {
    location.directory = programDirectory.path();
    random.useGeneratorWhenEmpty(20261222);
    flow.setEndAction([this] { ++endCount_; });
}

ProgramHarness::~ProgramHarness() {
    settle();
}

void ProgramHarness::settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace numbrook::testing
