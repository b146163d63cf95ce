#include "ProgramHarness.h"

#include "ScreenCheck.h"
#include "controls/FontFaces.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace numbrook::testing {

namespace {

Services servicesOf(ProgramHarness& h, CertificatePrinter* printerInstead,
                    MessageBoxService* messagesInstead = nullptr,
                    InputBoxService* inputInstead = nullptr, SoundDriver* soundInstead = nullptr) {
    return Services{messagesInstead ? *messagesInstead : h.messages,
                    inputInstead ? *inputInstead : h.input,
                    h.clock,
                    h.random,
                    soundInstead ? *soundInstead : h.sound,
                    h.alert,
                    printerInstead ? *printerInstead : h.printer,
                    h.location,
                    h.history};
}

} // namespace

ProgramHarness::ProgramHarness(CertificatePrinter* printerInstead)
    : flow((QStandardPaths::setTestModeEnabled(true), installFontSubstitutions(),
            servicesOf(*this, printerInstead))) {
    location.directory = programDirectory.path();
    random.useGeneratorWhenEmpty(20261222);
    flow.setEndAction([this] { ++endCount_; });
}

ProgramHarness::ProgramHarness(MessageBoxService& messagesInstead, InputBoxService& inputInstead)
    : flow((QStandardPaths::setTestModeEnabled(true), installFontSubstitutions(),
            servicesOf(*this, nullptr, &messagesInstead, &inputInstead))) {
    location.directory = programDirectory.path();
    random.useGeneratorWhenEmpty(20261222);
    flow.setEndAction([this] { ++endCount_; });
}

ProgramHarness::ProgramHarness(SoundDriver& soundInstead)
    : flow((QStandardPaths::setTestModeEnabled(true), installFontSubstitutions(),
            servicesOf(*this, nullptr, nullptr, nullptr, &soundInstead))) {
    location.directory = programDirectory.path();
    random.useGeneratorWhenEmpty(20261222);
    flow.setEndAction([this] { ++endCount_; });
}

ProgramHarness::~ProgramHarness() {
    settle();
}

void ProgramHarness::writeSettings(const QByteArray& bytes) {
    QFile file(programDirectory.path() + QStringLiteral("/ini"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test's settings file");
}

void ProgramHarness::startSession() {
    flow.start();
    openScreen(flow.welcome(), "the welcome screen at program start")
        .action(QStringLiteral("mcontinue"))
        .trigger();
    QTest::mouseClick(
        &openScreen(flow.operationChoice(), "the operation-choice screen after Continue")
             .control<QPushButton>(QStringLiteral("Command1")),
        Qt::LeftButton);
    settle();
}

void ProgramHarness::settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace numbrook::testing
