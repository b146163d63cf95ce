#pragma once

namespace numbrook {

class CertificatePrinter;
class Clock;
class HistoryRecorder;
class InputBoxService;
class MessageBoxService;
class ProgramLocation;
class RandomSource;
class SoundDriver;
class SystemAlert;

// The outside services the screens use. The program passes the real ones; tests pass doubles
// that script answers and record what was asked, printed or played.
struct Services {
    MessageBoxService& messages;
    InputBoxService& input;
    Clock& clock;
    RandomSource& random;
    SoundDriver& sound;
    SystemAlert& alert;
    CertificatePrinter& printer;
    ProgramLocation& location;
    HistoryRecorder& history;
};

} // namespace numbrook
