/*
 * Turns drill records into lines of JSON and back, and keeps those lines in a side file that
 * several instances may use at once. appendPendingRecords encodes its records and adds them at the
 * end; PendingFile reads and decodes the same lines, holds the file while its owner merges them,
 * and clear() then removes it. Both sides open the path, take a flock on the open file and then
 * compare it with what the path names now, because a merge can remove the file between those
 * steps. An unreadable line costs only itself and is counted.
 */
#include "history/PendingRecords.h"

#include "engine/Operations.h"
#include "history/HistoryRecords.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace numbrook {

namespace {

// The version of the line format; a line of another version is passed over.
constexpr int kFormat = 1;

// An invalid time becomes "", which timeFrom turns back into an invalid time, so a session without
// an end keeps that through the file.
QString timeText(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QDateTime timeFrom(const QJsonValue& value) {
    const QString text = value.toString();
    // A missing key or a value that is not a string arrives here as "" too.
    if (text.isEmpty())
        return {};
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    return time.isValid() ? time.toUTC() : time;
}

// The keys must match those in sessionFrom: one renamed on one side only would read back as a
// default value, with no error.
QJsonObject sessionObject(const SessionRecord& s) {
    return {
        {QStringLiteral("id"), s.id},
        {QStringLiteral("host"), s.host},
        {QStringLiteral("pupil"), s.pupil},
        {QStringLiteral("started"), timeText(s.startedUtc)},
        {QStringLiteral("ended"), timeText(s.finishedUtc)},
        {QStringLiteral("operations"), operationSigns(s.operations)},
        {QStringLiteral("smallest"), s.smallest},
        {QStringLiteral("largest"), s.largest},
        {QStringLiteral("asked"), s.problemsAsked},
        {QStringLiteral("right"), s.rightFirst},
        {QStringLiteral("percentage"), s.percentage},
        {QStringLiteral("grade"), s.grade},
        {QStringLiteral("elapsed"), static_cast<double>(s.elapsedSeconds)},
        {QStringLiteral("finished"), s.finished},
        {QStringLiteral("practice"), s.practice},
    };
}

std::optional<SessionRecord> sessionFrom(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    SessionRecord s;
    s.id = o.value(QStringLiteral("id")).toString();
    // The id is the one field a session cannot do without; any other that is missing falls back to
    // "", 0, false or an invalid time.
    if (s.id.isEmpty())
        return std::nullopt;
    s.host = o.value(QStringLiteral("host")).toString();
    s.pupil = o.value(QStringLiteral("pupil")).toString();
    s.startedUtc = timeFrom(o.value(QStringLiteral("started")));
    s.finishedUtc = timeFrom(o.value(QStringLiteral("ended")));
    s.operations = operationsFromSigns(o.value(QStringLiteral("operations")).toString());
    s.smallest = o.value(QStringLiteral("smallest")).toDouble();
    s.largest = o.value(QStringLiteral("largest")).toDouble();
    s.problemsAsked = o.value(QStringLiteral("asked")).toInt();
    s.rightFirst = o.value(QStringLiteral("right")).toInt();
    s.percentage = o.value(QStringLiteral("percentage")).toDouble();
    s.grade = o.value(QStringLiteral("grade")).toString();
    // JSON numbers are doubles, which hold whole seconds exactly up to 2^53.
    s.elapsedSeconds = static_cast<qint64>(o.value(QStringLiteral("elapsed")).toDouble());
    s.finished = o.value(QStringLiteral("finished")).toBool();
    s.practice = o.value(QStringLiteral("practice")).toBool();
    return s;
}

// A card without a first answer is written with a JSON null, which keeps it apart from an answer
// of 0.
QJsonObject cardObject(const CardRecord& c) {
    return {
        {QStringLiteral("number"), c.number},
        {QStringLiteral("problem"), c.problem},
        {QStringLiteral("operation"), static_cast<int>(c.operation)},
        {QStringLiteral("left"), c.left},
        {QStringLiteral("right"), c.right},
        {QStringLiteral("answer"), c.rightAnswer},
        {QStringLiteral("first"), c.firstAnswer ? QJsonValue(*c.firstAnswer) : QJsonValue()},
        {QStringLiteral("correct"), c.correct},
    };
}

std::optional<CardRecord> cardFrom(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    CardRecord c;
    c.number = o.value(QStringLiteral("number")).toInt();
    c.problem = o.value(QStringLiteral("problem")).toString();
    const int op = o.value(QStringLiteral("operation")).toInt();
    // Checked before the cast, so that a number that is no operation's code never becomes an
    // Operation. A missing key reads as 0 and goes through the same check.
    if (!operationOfCode(op))
        return std::nullopt;
    c.operation = static_cast<Operation>(op);
    c.left = o.value(QStringLiteral("left")).toDouble();
    c.right = o.value(QStringLiteral("right")).toDouble();
    c.rightAnswer = o.value(QStringLiteral("answer")).toDouble();
    const QJsonValue first = o.value(QStringLiteral("first"));
    if (first.isDouble())
        c.firstAnswer = first.toDouble();
    c.correct = o.value(QStringLiteral("correct")).toBool();
    return c;
}

QString kindName(PendingRecord::Kind kind) {
    switch (kind) {
    case PendingRecord::Kind::Started:
        return QStringLiteral("started");
    case PendingRecord::Kind::Answered:
        return QStringLiteral("answered");
    case PendingRecord::Kind::Ended:
        return QStringLiteral("ended");
    case PendingRecord::Kind::Named:
        return QStringLiteral("named");
    }
    return {};
}

QString systemWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Inode numbers repeat from one file system to the next, so the device has to match as well.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The entry of a file created or removed in the folder reaches the disk too.
void syncFolderOf(const QByteArray& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported: the callers have settled their own result before they call.
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// write() may take fewer bytes than offered. If it takes 60 of 100, the next turn offers the
// remaining 40 from offset 60.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of nothing counts as failure, or the loop might never end.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// An exclusive lock on the open file, waiting at most `limit` for another instance's.
bool lockWithin(int fd, std::chrono::milliseconds limit) {
    // The steady clock keeps the wait the same length when the computer's time is changed.
    const auto until = std::chrono::steady_clock::now() + limit;
    // flock has no time limit of its own, so the lock is tried without blocking, with 5 ms of
    // sleep between tries.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        // flock's errno is left as it was, for the caller to put into words.
        if (std::chrono::steady_clock::now() >= until)
            return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace

// Each of these makers fills only the fields its kind uses and leaves the rest at their defaults;
// encodePendingRecord writes just those fields.
PendingRecord PendingRecord::started(const SessionRecord& session) {
    PendingRecord r;
    r.kind = Kind::Started;
    r.session = session;
    return r;
}

PendingRecord PendingRecord::answered(const QString& sessionId, const CardRecord& card) {
    PendingRecord r;
    r.kind = Kind::Answered;
    r.sessionId = sessionId;
    r.card = card;
    return r;
}

PendingRecord PendingRecord::ended(const SessionRecord& session) {
    PendingRecord r;
    r.kind = Kind::Ended;
    r.session = session;
    return r;
}

PendingRecord PendingRecord::named(const QString& sessionId, const QString& name) {
    PendingRecord r;
    r.kind = Kind::Named;
    r.sessionId = sessionId;
    r.name = name;
    return r;
}

QString PendingRecord::sessionOf() const {
    // Started and Ended records leave sessionId empty and carry the id inside their session.
    return kind == Kind::Started || kind == Kind::Ended ? session.id : sessionId;
}

QString pendingFileOf(const QString& historyFile) {
    return historyFile + QStringLiteral(".pending");
}

// A Named record with session id s1 and name A becomes
// {"kind":"named","name":"A","session_id":"s1","v":1} and a line break, the mark at which
// PendingFile splits the file.
QByteArray encodePendingRecord(const PendingRecord& record) {
    QJsonObject o{{QStringLiteral("v"), kFormat}, {QStringLiteral("kind"), kindName(record.kind)}};
    switch (record.kind) {
    case PendingRecord::Kind::Started:
    case PendingRecord::Kind::Ended:
        o.insert(QStringLiteral("session"), sessionObject(record.session));
        break;
    case PendingRecord::Kind::Answered:
        o.insert(QStringLiteral("session_id"), record.sessionId);
        o.insert(QStringLiteral("card"), cardObject(record.card));
        break;
    case PendingRecord::Kind::Named:
        o.insert(QStringLiteral("session_id"), record.sessionId);
        o.insert(QStringLiteral("name"), record.name);
        break;
    }
    // Compact JSON holds no line break: one escapes every control character in a string.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<PendingRecord> decodePendingRecord(const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    // A missing version reads as 0 and is refused too.
    if (o.value(QStringLiteral("v")).toInt() != kFormat)
        return std::nullopt;
    const QString kind = o.value(QStringLiteral("kind")).toString();
    PendingRecord record;
    if (kind == QLatin1String("started") || kind == QLatin1String("ended")) {
        const std::optional<SessionRecord> session =
            sessionFrom(o.value(QStringLiteral("session")));
        if (!session)
            return std::nullopt;
        record = kind == QLatin1String("started") ? PendingRecord::started(*session)
                                                  : PendingRecord::ended(*session);
        return record;
    }
    const QString sessionId = o.value(QStringLiteral("session_id")).toString();
    // Both kinds still possible here, answered and named, need the session's id, so it is tested
    // once for the two.
    if (sessionId.isEmpty())
        return std::nullopt;
    if (kind == QLatin1String("answered")) {
        const std::optional<CardRecord> card = cardFrom(o.value(QStringLiteral("card")));
        if (!card)
            return std::nullopt;
        return PendingRecord::answered(sessionId, *card);
    }
    // An empty or missing name is accepted and comes back as "".
    if (kind == QLatin1String("named"))
        return PendingRecord::named(sessionId, o.value(QStringLiteral("name")).toString());
    return std::nullopt;
}

// All lines are built before the file is opened, so the lock is held only for the writing. An
// empty list still opens the file, and creates it when absent.
QString appendPendingRecords(const QString& path, const QList<PendingRecord>& records) {
    QByteArray lines;
    for (const PendingRecord& record : records)
        lines += encodePendingRecord(record);
    const QByteArray native = QFile::encodeName(path);
    // Each time the file is found removed or replaced under the lock costs one attempt; after five
    // the caller is told the file is busy.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Never through a link, and only ever the user's own.
        const int fd =
            ::open(native.constData(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return systemWords(errno);
        struct stat opened {};
        // fstat asks about the file that was opened, whatever the path may name by now. A file of
        // the wrong type sets no errno, hence the fixed EINVAL below.
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return systemWords(EINVAL);
        }
        if (!lockWithin(fd, std::chrono::milliseconds(500))) {
            // Saved before close(), which may change errno. A lock still held by another after the
            // wait is reported as EBUSY.
            const int error = errno == EWOULDBLOCK ? EBUSY : errno;
            ::close(fd);
            return systemWords(error);
        }
        // A merge may have removed the file while this waited for the lock: then it is opened
        // afresh, so that the records do not go into a file no one will read.
        struct stat named {};
        // lstat does not follow links, so a link put at the path since the open fails the
        // comparison, as does a missing name.
        if (::lstat(native.constData(), &named) != 0 || !sameFile(opened, named)) {
            ::close(fd);
            continue;
        }
        // The first fstat came before the lock, and another instance may have appended since; the
        // torn-line test below needs the present size.
        if (::fstat(fd, &opened) != 0) {
            const int error = errno;
            ::close(fd);
            return systemWords(error);
        }
        // The mode given to open() counts only for a new file. An existing one at 0644 gives 044
        // here and is tightened.
        if ((opened.st_mode & 077) != 0)
            ::fchmod(fd, 0600);
        QByteArray bytes = lines;
        if (opened.st_size > 0) {
            // A line torn by a crash is ended first, so that it spoils only itself.
            char last = '\n';
            // A file that ends in a half-written {"v":1 has 1 as its last byte, so the new lines
            // start with a line break.
            if (::pread(fd, &last, 1, opened.st_size - 1) == 1 && last != '\n')
                bytes.prepend('\n');
        }
        // The records count as written only once fsync has succeeded too.
        const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        if (!written)
            return systemWords(error);
        // open() may just have created the file, and syncing the file alone does not secure its
        // entry in the folder.
        syncFolderOf(native);
        return {};
    }
    return systemWords(EBUSY);
}

// Opened without O_CREAT, so that looking for the file does not make one. Every way out except
// Held closes the descriptor and leaves fd_ at -1, so the destructor has nothing to release.
PendingFile::PendingFile(const QString& path) : path_(path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            state_ = State::Missing;
        } else {
            state_ = State::Failed;
            problem_ = systemWords(errno);
        }
        return;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        state_ = State::Failed;
        problem_ = systemWords(EINVAL);
        return;
    }
    // Unlike the append, this does not wait for the lock: the caller gets Busy at once.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        state_ = State::Busy;
        return;
    }
    struct stat named {};
    if (::lstat(native.constData(), &named) != 0 || !sameFile(opened, named)) {
        // Removed or replaced meanwhile by another instance's merge: looked at again later.
        ::close(fd);
        state_ = State::Busy;
        return;
    }
    QByteArray bytes;
    char buffer[65536];
    off_t at = 0;
    while (true) {
        // The lock keeps other appends out while the file is read piece by piece, up to the read
        // that returns 0.
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problem_ = systemWords(errno);
            ::close(fd);
            state_ = State::Failed;
            return;
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
        at += n;
    }
    // The break that ends the last line leaves an empty piece after it, which must not count as
    // skipped.
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        if (const std::optional<PendingRecord> record = decodePendingRecord(line))
            records_.push_back(*record);
        else
            ++skipped_;
    }
    // From here the object owns the descriptor, and with it the lock, until clear() or the
    // destructor.
    fd_ = fd;
    state_ = State::Held;
}

// Closing releases the lock. Without a clear() the file keeps its records for a later merge.
PendingFile::~PendingFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool PendingFile::clear() {
    // With nothing held, a missing file counts as cleared; a busy or failed one does not.
    if (fd_ < 0)
        return state_ == State::Missing;
    const QByteArray native = QFile::encodeName(path_);
    // Emptied first: should the removal fail, an empty file merges to nothing.
    const bool emptied = ::ftruncate(fd_, 0) == 0 && ::fsync(fd_) == 0;
    // Removed while still locked: an append waiting for the lock then finds the name gone and
    // opens a new file. Unlocked first, the file could take new records just before its removal.
    const bool removed = ::unlink(native.constData()) == 0;
    ::close(fd_);
    fd_ = -1;
    state_ = State::Missing;
    syncFolderOf(native);
    // Either is enough, since neither an empty file nor a missing one yields records again.
    return emptied || removed;
}

} // namespace numbrook
