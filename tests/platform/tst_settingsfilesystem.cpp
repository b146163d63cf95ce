// The settings file among the things a file system can hold in its place: pipes, device nodes,
// folders and symbolic links; a program folder its user cannot write; and the leftovers of a
// save that was cut off. Every case uses the real thing.
#include "FileSystemFixtures.h"
#include "ScriptedDialogs.h"
#include "engine/ReinitialDialog.h"
#include "engine/SessionSettingsStore.h"
#include "platform/SettingsFile.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

// These values differ from the defaults 1,9,50 and from the 5,20,10 that the saves write, so a
// comparison can tell an untouched file from a rewritten one.
const QByteArray kOldFile = QByteArrayLiteral("3,4,5\r\n");
// Stands for "no file here" in the data rows. It is kept apart from an empty byte array, which
// would mean a file that exists with nothing in it.
const QByteArray kMissing = QByteArrayLiteral("<missing>");
const QString kProgramCopy = QStringLiteral("program/ini");
// Relative to the shared folder of the read-only case. Its first two parts have to agree with the
// HOME and XDG_CONFIG_HOME given to the helper there, or the helper looks in one place and the
// test in another.
const QString kUserCopy = QStringLiteral("home/.config/Ostrel Software/Numbrook/ini");

// Asks for the effective user, as that is the one the system checks when a node is made or a file
// is given away.
bool isRoot() {
    return ::geteuid() == 0;
}

// Lets one comparison cover both whether a file exists and what it holds. QFile::exists follows
// links, so a dangling link counts as missing.
QByteArray contentOrMissing(const QString& path) {
    return QFile::exists(path) ? contentOf(path) : kMissing;
}

} // namespace

// Each case builds a real file system entry, runs one load or save over it, and then compares
// kinds, contents and folder listings with what stood there before. Most cases use two folders:
// the one SettingsFile is given, and a second for whatever a link leads to, so that a stray file
// shows up in the listing of the folder it landed in. The read-only case builds a shared folder of
// its own, because another user must be able to reach it.
class TestSettingsFileSystem : public QObject {
    Q_OBJECT

private:
    // Replaced by init() before every row. Assigning a new folder destroys the old QTemporaryDir,
    // which by default removes its folder and what is in it.
    std::unique_ptr<QTemporaryDir> program_;
    std::unique_ptr<QTemporaryDir> elsewhere_;

    QString ini() const { return program_->filePath(QStringLiteral("ini")); }
    QString other() const { return elsewhere_->filePath(QStringLiteral("settings")); }

private Q_SLOTS:
    // Qt Test runs this before each data row, not once per test function, so no pipe, link or
    // leftover carries over from one row to the next. If a check in here fails, the row itself is
    // not run.
    void init() {
        program_ = std::make_unique<QTemporaryDir>();
        elsewhere_ = std::make_unique<QTemporaryDir>();
        QVERIFY(program_->isValid() && elsewhere_->isValid());
    }

    // What is not a plain file of ours gives the defaults for the session and is left exactly
    // as it was; what a link leads to is read when it is a regular file.
    void loadLeavesWhatIsNotAPlainFile_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("data"); // the file a link leads to, or what feeds the pipe
        // Compared as text with the three numbers joined by commas. QString::arg writes a whole
        // double without decimals, so 1.0, 9.0 and 50.0 give "1,9,50".
        QTest::addColumn<QString>("used");    // smallest,largest,count
        QTest::addColumn<QString>("iniAfter");
        QTest::addColumn<QString>("otherAfter"); // what stands where the link leads

        const QString defaults = QStringLiteral("1,9,50");
        QTest::newRow("pipe nobody writes to") << "pipe" << QByteArray() << defaults << "pipe"
                                               << "missing";
        // The bytes in the pipe are valid settings on purpose. A load that read them would give
        // 3,7,20 instead of the defaults, and they would be gone from the pipe as well.
        QTest::newRow("pipe fed by a program")
            << "fed pipe" << QByteArray("3,7,20\r\n") << defaults << "pipe"
            << "missing";
        QTest::newRow("link to a pipe") << "link to pipe" << QByteArray() << defaults << "link"
                                        << "pipe";
        QTest::newRow("device node") << "device" << QByteArray() << defaults << "character device"
                                     << "missing";
        QTest::newRow("link to a device node")
            << "link to device" << QByteArray() << defaults << "link"
            << "character device";
        QTest::newRow("folder") << "folder" << QByteArray() << defaults << "folder"
                                << "missing";
        QTest::newRow("link to a settings file")
            << "link to file" << QByteArray("3,7,20\r\n") << "3,7,20"
            << "link"
            << "file";
        // Two numbers where three are needed, so the defaults apply. They must not be written
        // through the link: the file it leads to still has to hold "3,8" afterwards.
        QTest::newRow("link to a short settings file")
            << "link to file" << QByteArray("3,8\r\n") << defaults << "link"
            << "file";
        QTest::newRow("link to someone else's file")
            << "link to someone else's file" << QByteArray("root:x:0:0:root:/root:/bin/sh\n")
            << defaults << "link"
            << "file";
        // Eight bytes of good settings and 1,048,576 spaces make 1,048,584 bytes, just over the
        // limit. As the start is valid, a load that read only the head of the file would give
        // 3,7,20 and fail the row.
        QTest::newRow("link to a file over 1 MiB")
            << "link to file" << QByteArray("3,7,20\r\n") + QByteArray(1024 * 1024, ' ') << defaults
            << "link"
            << "file";
        // The missing marker as data tells the fixture to make no target. The load must not make
        // one either, so the place the link names is still missing at the end.
        QTest::newRow("dangling link") << "link to file" << kMissing << defaults << "link"
                                       << "missing";
        QTest::newRow("link to itself") << "loop" << QByteArray() << defaults << "link"
                                        << "missing";
    }

    // Builds the fixture named by the row, notes the folder's entries and the link's text, loads
    // once, and then checks both the settings used and that nothing on disk has changed.
    void loadLeavesWhatIsNotAPlainFile() {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, data);
        QFETCH(QString, otherAfter);

        // The place a link leads to, checked again after the load. It is other() except when an
        // ordinary user's link goes to /dev/null.
        QString target = other();
        // Declared outside the branches because the pipe is questioned after the load, about
        // waiting and about unread bytes. It stays null for rows without a pipe.
        std::unique_ptr<WatchedFifo> fifo;
        if (fixture == QLatin1String("pipe") || fixture == QLatin1String("fed pipe")) {
            fifo = std::make_unique<WatchedFifo>(ini());
            QVERIFY(fifo->made());
            if (!data.isEmpty())
                QVERIFY(fifo->feed(data));
        } else if (fixture == QLatin1String("link to pipe")) {
            fifo = std::make_unique<WatchedFifo>(target);
            QVERIFY(fifo->made());
            QVERIFY(makeLink(target, ini()));
        } else if (fixture == QLatin1String("device")) {
            if (!makeNullDevice(ini()))
                NUMBROOK_SKIP_OUTSIDE_CI(QStringLiteral("only root can make a device node"));
        } else if (fixture == QLatin1String("link to device")) {
            // Root's own node in a temporary folder: a fault here must never reach /dev. Anyone
            // else cannot replace /dev/null, so the real one serves.
            if (isRoot())
                QVERIFY(makeNullDevice(target));
            else
                target = QStringLiteral("/dev/null");
            QVERIFY(makeLink(target, ini()));
        } else if (fixture == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(ini()));
        } else if (fixture == QLatin1String("loop")) {
            QVERIFY(makeLink(ini(), ini()));
        } else {
            // The remaining fixtures are links to regular files. With the missing marker nothing
            // is put at the target, which leaves the link dangling.
            if (data != kMissing)
                QVERIFY(putFile(target, data));
            // Only root can give a file away, so only then does the target really belong to
            // another user. For anyone else the row still checks that a file which is not settings
            // is left alone.
            if (fixture == QLatin1String("link to someone else's file") && isRoot()) {
                const auto nobody = unprivilegedUser();
                QVERIFY(nobody);
                QVERIFY(giveTo(target, *nobody));
            }
            QVERIFY(makeLink(target, ini()));
        }
        // Taken before the SettingsFile is constructed, so that a change made by its constructor
        // would be noticed as well as one made by the load.
        const QStringList entriesBefore = entriesOf(program_->path());
        const QString linkBefore = linkText(ini());

        SettingsFile file(program_->path());
        const SessionSettings used = LoadSessionSettings(file);

        // Opening a pipe for reading normally blocks until a writer appears, so a load that opened
        // it like a plain file could hang the program at its start.
        if (fifo)
            QVERIFY2(fifo->nobodyWaited(), "the load waited on the pipe");
        QTEST(QStringLiteral("%1,%2,%3").arg(used.smallest).arg(used.largest).arg(used.count),
              "used");
        QTEST(entryKind(ini()), "iniAfter");
        QCOMPARE(linkText(ini()), linkBefore);
        QCOMPARE(entriesOf(program_->path()), entriesBefore); // no defaults file, no leftovers
        // For an ordinary user's device row this looks at /dev/null itself, which must still be a
        // character device and not a file put in its place.
        QCOMPARE(entryKind(target), otherAfter);
        if (otherAfter == QLatin1String("file"))
            QCOMPARE(contentOf(target), data);
        if (fixture == QLatin1String("fed pipe"))
            QCOMPARE(fifo->unread(), data); // not a byte was taken from the pipe
    }

    // Re-initial through a link to a regular file replaces that file as a whole, by a rename
    // beside it, and keeps its permissions; the link stays the link it was.
    void saveThroughALinkReplacesTheFileItLeadsTo_data() {
        QTest::addColumn<QString>("linkText"); // "../" for a relative link, "" for an absolute one
        // With a chain, ini leads to "second link" and that leads to the settings file. The save
        // has to go to the end and replace the file there, not the link in the middle.
        QTest::addColumn<bool>("chain");       // ini leads to a second link, which leads on
        QTest::addColumn<QByteArray>("before");

        QTest::newRow("absolute link") << "" << false << kOldFile;
        QTest::newRow("relative link") << "../" << false << kOldFile;
        QTest::newRow("link to a link") << "" << true << kOldFile;
        QTest::newRow("dangling link: the file it names is made") << "" << false << kMissing;
    }

    void saveThroughALinkReplacesTheFileItLeadsTo() {
        QFETCH(QString, linkText);
        QFETCH(bool, chain);
        QFETCH(QByteArray, before);

        if (before != kMissing) {
            QVERIFY(putFile(other(), before));
            // 0640 is neither the 0600 usual for a private temporary file nor the common 0644 of a
            // new one, so finding it after the save means that the old file's permissions were
            // carried over.
            QCOMPARE(::chmod(nativePath(other()).constData(), 0640), 0);
        }
        // A relative link is resolved from the folder it stands in. Both temporary folders share a
        // parent, so "../", the second folder's name and "/settings" lead from the program folder
        // to the file. Code that took the text as relative to the working directory would miss it.
        const QString target = linkText.isEmpty() ? other()
                                                  : linkText + QDir(elsewhere_->path()).dirName() +
                                                        QStringLiteral("/settings");
        QString first = target;
        if (chain) {
            first = elsewhere_->filePath(QStringLiteral("second link"));
            QVERIFY(makeLink(target, first));
        }
        QVERIFY(makeLink(first, ini()));
        // Has a meaning only when the file exists. The dangling row never uses it, as the
        // comparison below is under the same condition.
        const ino_t inodeBefore = inodeOf(other());

        SettingsFile file(program_->path());
        const WriteResult result = SaveSessionSettings(file, 5, 20, 10);

        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(contentOf(other()), QByteArray("5,20,10\r\n"));
        QCOMPARE(entryKind(ini()), QStringLiteral("link"));
        // The name needs its qualifier here, because the fetched column linkText hides the
        // function of that name.
        QCOMPARE(testing::linkText(ini()), first);
        // The temporary file belongs beside the real target. One left beside the link would show
        // up here.
        QCOMPARE(entriesOf(program_->path()), QStringList{QStringLiteral("ini")});
        if (before != kMissing) {
            // The old file keeps its inode until the rename, so the new file cannot have been
            // given the same number by chance. Equal numbers would mean that the old file was
            // written in place.
            QVERIFY(inodeOf(other()) != inodeBefore); // renamed over, not written into
            QCOMPARE(modeOf(other()), mode_t(0640));
        }
        // Listed in sorted order: "second link" comes before "settings". Any further name would be
        // a temporary file left behind by the save.
        const QStringList expected =
            chain ? QStringList{QStringLiteral("second link"), QStringLiteral("settings")}
                  : QStringList{QStringLiteral("settings")};
        QCOMPARE(entriesOf(elsewhere_->path()), expected);
    }

    // A pipe, device or folder is nothing to save into: Re-initial says so and leaves it.
    void saveIntoWhatIsNotAFileIsReported_data() {
        QTest::addColumn<QString>("fixture");
        // Used twice: it picks what is built at the place, and it is the kind that must still be
        // found there after the failed save.
        QTest::addColumn<QString>("kind");

        QTest::newRow("pipe") << "pipe"
                              << "pipe";
        QTest::newRow("link to a pipe") << "link to pipe"
                                        << "pipe";
        QTest::newRow("link to a device node") << "link to device"
                                               << "character device";
        QTest::newRow("folder") << "folder"
                                << "folder";
    }

    void saveIntoWhatIsNotAFileIsReported() {
        QFETCH(QString, fixture);
        QFETCH(QString, kind);

        const bool linked = fixture.startsWith(QLatin1String("link"));
        // Where the pipe, device or folder stands: at ini itself, or in the other folder when the
        // row reaches it through a link.
        QString place = linked ? other() : ini();
        std::unique_ptr<WatchedFifo> fifo;
        if (kind == QLatin1String("pipe")) {
            fifo = std::make_unique<WatchedFifo>(place);
            QVERIFY(fifo->made());
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(place));
        } else if (!isRoot()) {
            place = QStringLiteral("/dev/null"); // beyond the reach of anyone but root
        } else {
            QVERIFY(makeNullDevice(place));
        }
        if (linked)
            QVERIFY(makeLink(place, ini()));

        ScriptedInputBoxes inputs;
        // Three answers, the last of them the count, take the dialog as far as the save, which is
        // the step under test.
        inputs.queue({QStringLiteral("20"), QStringLiteral("5"), QStringLiteral("10")});
        ScriptedMessageBoxes messages;
        SettingsFile file(program_->path());
        const ReinitialOutcome outcome =
            ReinitialDialog(QStringLiteral("NUMBROOK "), inputs, messages, file).outcome;

        if (fifo)
            QVERIFY2(fifo->nobodyWaited(), "the save waited on the pipe");
        // The answers are accepted and only the save fails, so the outcome is SaveFailed and the
        // one box shown is the one with the reason.
        QCOMPARE(outcome, ReinitialOutcome::SaveFailed);
        QCOMPARE(messages.shown.size(), std::size_t{1});
        // Only the fixed opening is compared, since the reason after it differs with the kind of
        // entry in the way.
        QVERIFY2(messages.shown.front().text.startsWith(
                     QStringLiteral("The settings could not be saved: ")),
                 qPrintable(messages.shown.front().text));
        // A rename over a pipe would succeed and quietly put a regular file in its place, so a
        // reported failure is not enough: the kind must be unchanged too.
        QCOMPARE(entryKind(place), kind);
        QCOMPARE(entryKind(ini()), linked ? QStringLiteral("link") : kind);
        QCOMPARE(entriesOf(program_->path()), QStringList{QStringLiteral("ini")});
    }

    // A save cut off part way leaves its temporary file; a later save removes it once it is
    // old enough that no other save can still be writing it.
    void aCutOffSaveLeavesALeftoverThatALaterSaveRemoves() {
        QVERIFY(putFile(ini(), kOldFile));

        // Done in a process of its own, because the save has to die without any clean-up code
        // running, and that would take the test program down with it.
        const HelperRun killed =
            runHelper(QStringLiteral(NUMBROOK_SETTINGS_HELPER),
                      {QStringLiteral("die-saving"), program_->path(), QStringLiteral("5"),
                       QStringLiteral("20"), QStringLiteral("10")});
        QVERIFY(killed.finished);
        QVERIFY2(killed.crashed, killed.output.constData());
        QCOMPARE(contentOf(ini()), kOldFile);
        const QStringList left = entriesOf(program_->path());
        // The old ini and one temporary file. The content check above has already shown that dying
        // part way did not touch the old settings.
        QCOMPARE(left.size(), 2);
        const QString leftover = left.front(); // sorts before "ini"
        // Six lower-case letters or digits after a fixed start. The rows of the next case vary
        // this same pattern, so the two must be changed together.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\.ini\\.save-[a-z0-9]{6}$"))
                     .match(leftover)
                     .hasMatch(),
                 qPrintable(leftover));

        SettingsFile file(program_->path());
        QVERIFY(SaveSessionSettings(file, 5, 20, 10).ok);
        QCOMPARE(entriesOf(program_->path()), left); // too fresh to be taken for a leftover
        QCOMPARE(contentOf(ini()), QByteArray("5,20,10\r\n"));

        // Two minutes, well past the one minute after which a leftover may go. Setting the age
        // spares the test the wait.
        QVERIFY(setAge(program_->filePath(leftover), 120));
        // Saves other numbers than the save before, so that the content check below cannot pass on
        // what that one wrote.
        QVERIFY(SaveSessionSettings(file, 1, 9, 50).ok);
        QCOMPARE(entriesOf(program_->path()), QStringList{QStringLiteral("ini")});
        QCOMPARE(contentOf(ini()), QByteArray("1,9,50\r\n"));
    }

    // Only our own regular files of exactly the temporary name, older than a minute, go.
    void onlyOldLeftoversOfOurOwnAreRemoved_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // file, link, folder, pipe, someone else's file
        // Rows use 0 and 30 seconds below the limit of a minute, and 120 and 86400 above it. Each
        // row expected to stay at 120 seconds therefore stays for its name, kind or owner, not for
        // its age.
        QTest::addColumn<int>("secondsOld");
        QTest::addColumn<bool>("removed");

        QTest::newRow("two minutes old") << ".ini.save-k3x9q0"
                                         << "file" << 120 << true;
        QTest::newRow("a day old") << ".ini.save-000000"
                                   << "file" << 86400 << true;
        QTest::newRow("half a minute old") << ".ini.save-k3x9q0"
                                           << "file" << 30 << false;
        QTest::newRow("just made") << ".ini.save-k3x9q0"
                                   << "file" << 0 << false;
        QTest::newRow("five random characters") << ".ini.save-k3x9q"
                                                << "file" << 120 << false;
        QTest::newRow("seven random characters") << ".ini.save-k3x9q0z"
                                                 << "file" << 120 << false;
        QTest::newRow("capitals") << ".ini.save-K3X9Q0"
                                  << "file" << 120 << false;
        // Still six characters after the dash, so the length is right and only the last character
        // rules the name out.
        QTest::newRow("a character the saver never picks") << ".ini.save-k3x9q-"
                                                           << "file" << 120 << false;
        QTest::newRow("without the leading dot") << "ini.save-k3x9q0"
                                                 << "file" << 120 << false;
        QTest::newRow("another file's leftover") << ".other.save-k3x9q0"
                                                 << "file" << 120 << false;
        QTest::newRow("a backup") << "ini.backup"
                                  << "file" << 120 << false;
        // The link and the file it leads to are both in place when the save runs. Neither may go:
        // the link is not a regular file, and what it leads to is not ours to remove.
        QTest::newRow("a link of the name") << ".ini.save-k3x9q0"
                                            << "link" << 120 << false;
        QTest::newRow("a folder of the name") << ".ini.save-k3x9q0"
                                              << "folder" << 120 << false;
        QTest::newRow("a pipe of the name") << ".ini.save-k3x9q0"
                                            << "pipe" << 120 << false;
        QTest::newRow("someone else's file") << ".ini.save-k3x9q0"
                                             << "someone else's file" << 120 << false;
    }

    // Puts one candidate beside a working settings file, ages it and saves once. The save has to
    // succeed in every row, whether or not the candidate is removed.
    void onlyOldLeftoversOfOurOwnAreRemoved() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(int, secondsOld);
        QFETCH(bool, removed);

        QVERIFY(putFile(ini(), kOldFile));
        const QString candidate = program_->filePath(name);
        QVERIFY(putFile(other(), "someone's data\n"));
        QVERIFY(setAge(other(), 120)); // as old as a leftover, should a link be followed
        if (kind == QLatin1String("link")) {
            QVERIFY(makeLink(other(), candidate));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(candidate));
        } else if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(nativePath(candidate).constData(), 0600), 0);
        } else {
            // Settings broken off after the second comma, as a save that was cut off could leave
            // them.
            QVERIFY(putFile(candidate, "1,9,"));
            if (kind == QLatin1String("someone else's file")) {
                const auto nobody = unprivilegedUser();
                if (!isRoot() || !nobody)
                    NUMBROOK_SKIP_OUTSIDE_CI(
                        QStringLiteral("only root can give a file to another user"));
                QVERIFY(giveTo(candidate, *nobody));
            }
        }
        // Comes after the candidate is written, since writing would make it new again and the
        // row's age would be lost.
        QVERIFY(setAge(candidate, secondsOld));
        // Read back from the disk rather than taken from the row, because "someone else's file" is
        // a kind of fixture and not a kind of entry.
        const QString kindBefore = entryKind(candidate);

        SettingsFile file(program_->path());
        const WriteResult result = SaveSessionSettings(file, 5, 20, 10);

        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(contentOf(ini()), QByteArray("5,20,10\r\n"));
        QCOMPARE(entryKind(candidate), removed ? QStringLiteral("missing") : kindBefore);
        QCOMPARE(contentOf(other()), QByteArray("someone's data\n"));
    }

    // A program folder its user cannot write: the settings beside the program are still read,
    // the user's own copy wins once there is one, and whatever is written goes to the user's
    // copy. Root writes anywhere, so under root the helper runs as nobody.
    void readOnlyProgramFolderForAnUnprivilegedUser_data() {
        // Also the expected content afterwards: in no row may the program's copy be changed, or be
        // made where there was none.
        QTest::addColumn<QByteArray>("programCopy");
        QTest::addColumn<QByteArray>("userCopy");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("userCopyAfter");

        const QStringList load{QStringLiteral("load")};
        const QStringList save{QStringLiteral("save"), QStringLiteral("5"), QStringLiteral("20"),
                               QStringLiteral("10")};
        // A good copy beside the program is enough. Loading it must not make a copy for the user,
        // so the last column is still missing.
        QTest::newRow("only the program's copy")
            << QByteArray("3,7,20\r\n") << kMissing << load << QByteArray("3,7,20") << kMissing;
        QTest::newRow("the user's copy wins")
            << QByteArray("3,7,20\r\n") << QByteArray("5,6,7\r\n") << load << QByteArray("5,6,7")
            << QByteArray("5,6,7\r\n");
        // Here the defaults are written out, unlike in the rows with links above, but into the
        // user's folder, as the program's cannot be written.
        QTest::newRow("the program's copy is short")
            << QByteArray("3,8\r\n") << kMissing << load << QByteArray("1,9,50")
            << QByteArray("1,9,50\r\n");
        QTest::newRow("no copy at all")
            << kMissing << kMissing << load << QByteArray("1,9,50") << QByteArray("1,9,50\r\n");
        QTest::newRow("Re-initial saves the user's copy")
            << QByteArray("3,7,20\r\n") << kMissing << save << QByteArray("saved")
            << QByteArray("5,20,10\r\n");
    }

    // Lays out a program folder and a home, takes away write access to the first, runs the helper
    // as a user without privileges, and judges by its output and by the files left.
    void readOnlyProgramFolderForAnUnprivilegedUser() {
        QFETCH(QByteArray, programCopy);
        QFETCH(QByteArray, userCopy);
        QFETCH(QStringList, command);

        // A folder every user can reach, holding a copy of the helper, the program folder and
        // the user's home.
        const SharedHelperFolder shared;
        QVERIFY(shared.isValid());
        const QDir base(shared.filePath(QString()));
        QVERIFY(base.mkpath(QStringLiteral("program")));
        // Makes the folders for the user's copy in every row, also where there is no copy yet.
        QVERIFY(base.mkpath(QFileInfo(kUserCopy).path()));
        if (programCopy != kMissing)
            QVERIFY(putFile(base.filePath(kProgramCopy), programCopy));
        if (userCopy != kMissing)
            QVERIFY(putFile(base.filePath(kUserCopy), userCopy));

        QStringList arguments = command;
        // The helper takes the folder straight after the command word, so "save 5 20 10" becomes
        // "save", the folder, 5, 20, 10.
        arguments.insert(1, base.filePath(QStringLiteral("program")));
        const UnprivilegedLaunch launch = unprivileged(shared.helper(), arguments);
        if (!launch.whyNot.isEmpty())
            NUMBROOK_SKIP_OUTSIDE_CI(launch.whyNot);
        if (launch.user) {
            const QString home = base.filePath(QStringLiteral("home"));
            // Climbs from the user's copy to the home folder and gives away each level that
            // exists, five at most. It ends when the parent of home no longer starts with home's
            // path. Were a folder left to root, the helper could not make its files there.
            for (QString path = base.filePath(kUserCopy); path.startsWith(home);
                 path = QFileInfo(path).path()) {
                if (QFileInfo::exists(path))
                    QVERIFY(giveTo(path, *launch.user));
            }
        } else {
            // Without another user to run as, the helper owns the program folder, so the write
            // permission itself has to go. In the branch above the folder simply stays root's.
            QVERIFY(QFile::setPermissions(base.filePath(QStringLiteral("program")),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        // Both variables are needed: an XDG_CONFIG_HOME inherited from the session takes
        // precedence over HOME, and the helper would then read and write the real settings of
        // whoever runs the tests.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), base.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           base.filePath(QStringLiteral("home/.config")));

        const HelperRun run = runHelper(launch.program, launch.arguments, environment);
        // Given back before the first check, because a failing QVERIFY returns at once, and
        // entries in a folder without write permission cannot be removed when the shared folder is
        // cleared away.
        QFile::setPermissions(base.filePath(QStringLiteral("program")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);

        QVERIFY(run.finished);
        QVERIFY2(!run.crashed && run.exitCode == 0, run.output.constData());
        QTEST(run.output, "output");
        QTEST(contentOrMissing(base.filePath(kUserCopy)), "userCopyAfter");
        QCOMPARE(contentOrMissing(base.filePath(kProgramCopy)), programCopy);
        const QStringList programFolder =
            programCopy == kMissing ? QStringList() : QStringList{QStringLiteral("ini")};
        // With no program copy the folder must be empty, otherwise hold ini alone: neither a
        // defaults file nor a temporary one may have got in.
        QCOMPARE(entriesOf(base.filePath(QStringLiteral("program"))), programFolder);
    }
};

// The guiless main makes a QCoreApplication, so the tests run without a display. The dialogs are
// scripted and open no window.
QTEST_GUILESS_MAIN(TestSettingsFileSystem)
#include "tst_settingsfilesystem.moc"
