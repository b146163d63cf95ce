// Feeds a fuzz target's entry point every file of its seed corpus, built with the program's own
// compiler, so that a plain build's ctest runs each target's checks on the inputs kept for it.
// A failed check aborts, as it does under libFuzzer; the input's name is printed first, so the
// log tells which one.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main() {
    const QDir corpus(QStringLiteral(NUMBROOK_FUZZ_CORPUS));
    const QFileInfoList inputs = corpus.entryInfoList(QDir::Files, QDir::Name);
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "no inputs in %s\n", NUMBROOK_FUZZ_CORPUS);
        return 1;
    }
    for (const QFileInfo& input : inputs) {
        std::fprintf(stderr, "replaying %s\n", qPrintable(input.fileName()));
        QFile file(input.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(input.filePath()));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size()));
    }
    std::fprintf(stderr, "%lld inputs replayed\n", static_cast<long long>(inputs.size()));
    return 0;
}
