// Writes one session into the history file named on the command line, in a process of its own
// (run as another user by the tests), and prints what the writer said: "written", or the
// problem in words. Exits 0 when the session was written.
#include "history/HistoryWriter.h"

#include <QCoreApplication>
#include <cstdio>

using namespace std::chrono_literals;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    numbrook::HistoryWriter writer({QString::fromLocal8Bit(argv[1]), QString()}, 50ms);
    numbrook::SessionRecord session;
    session.id = QStringLiteral("helper-1");
    session.host = QStringLiteral("pc");
    session.startedUtc = QDateTime(QDate(2026, 12, 22), QTime(9, 0), Qt::UTC);
    writer.sessionStarted(session);
    // Until the writer has written the session or said why it cannot.
    bool written = false;
    for (int tries = 0; tries < 200 && !written && writer.problem().isEmpty(); ++tries)
        written = writer.waitUntilWritten(50ms);
    const QString said = written ? QStringLiteral("written") : writer.problem();
    std::printf("%s\n", said.toUtf8().constData());
    writer.finishWrites(200ms);
    return written ? 0 : 1;
}
