// Where a certificate that could not be printed is saved: the documents folder of the user's
// home, the home taken from HOME or else from the password database, never the root of the
// file system. Runs under scripts/with-account-home.sh, whose mode decides the home that the
// password database gives this user: a folder of its own, the root, or no entry at all.

#include "CertificateStandIn.h"
#include "FakeClock.h"
#include "PdfInspection.h"
#include "ScopedEnvironment.h"
#include "SkipOutsideCi.h"
#include "platform/CertificateFolder.h"
#include "platform/QtCertificatePrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

// The rows name their folders with these marks; the test puts in its own temporary folders.
const QString kHomeMark = QStringLiteral("{home}");
// Not replaced by withFolders(): the home test compares a row's expectation with this mark and
// then uses the folder that accountHome() returned.
const QString kAccountMark = QStringLiteral("{account}");

// Takes the text by value because replace() edits in place. With the home /tmp/x, "{home}/Papers"
// becomes "/tmp/x/Papers", and a text without the mark, such as "/srv/school/papers", comes back
// unchanged.
QString withFolders(QString text, const QString& home) {
    return text.replace(kHomeMark, home);
}

// Creates the parent folders first, since QFile::open() does not. The result of mkpath() is not
// looked at because a missing folder makes open() fail, and then this returns false.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class CertificateFolderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void documentsFolderFollowsTheUserDirsFile_data();
    void documentsFolderFollowsTheUserDirsFile();
    void homeComesFromHomeElseFromTheAccount_data();
    void homeComesFromHomeElseFromTheAccount();
    void certificateWithoutHomeGoesToTheAccountsHomeOrNowhere();

private:
    // The home the password database gives this user, as the wrapper set it up; empty when that
    // is no home to save in (the root, or no entry). False outside the wrapper.
    bool accountHome(QString* home);
};

// The return value and *home answer different questions. False means the wrapper's settings are
// absent or marked unavailable, and *home is left alone; true with an empty *home means that the
// account has no usable home, which is a result the tests expect and check.
bool CertificateFolderTest::accountHome(QString* home) {
    const QString mode = qEnvironmentVariable("NUMBROOK_TEST_ACCOUNT_MODE");
    if (mode.isEmpty() || qEnvironmentVariableIsSet("NUMBROOK_TEST_ACCOUNT_UNAVAILABLE"))
        return false;
    *home = mode == QStringLiteral("folder") ? qEnvironmentVariable("NUMBROOK_TEST_ACCOUNT_HOME")
                                             : QString();
    return true;
}

// Each row gives the environment, the place and content of the user-dirs file, and the folder
// expected from them. Rows that expect {home}/Documents show which entries must be passed over in
// favour of the default.
void CertificateFolderTest::documentsFolderFollowsTheUserDirsFile_data() {
    QTest::addColumn<QByteArray>("configHome"); // XDG_CONFIG_HOME, {home} marked; empty: unset
    QTest::addColumn<QString>("userDirsFile");  // where the file is written; empty: no file
    QTest::addColumn<QByteArray>("userDirs");
    QTest::addColumn<QString>("expected");

    const QString inHomeConfig = QStringLiteral("{home}/.config/user-dirs.dirs");
    const QString documents = QStringLiteral("{home}/Documents");
    const QString papers = QStringLiteral("{home}/Papers");
    QTest::newRow("no user-dirs file") << QByteArray() << QString() << QByteArray() << documents;
    QTest::newRow("named under $HOME")
        << QByteArray() << inHomeConfig << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n")
        << papers;
    QTest::newRow("named absolutely")
        << QByteArray() << inHomeConfig << QByteArray("XDG_DOCUMENTS_DIR=\"/srv/school/papers\"\n")
        << QStringLiteral("/srv/school/papers");
    QTest::newRow("without quotes")
        << QByteArray() << inHomeConfig << QByteArray("XDG_DOCUMENTS_DIR=$HOME/Papers\n") << papers;
    // The expected path has no trailing slash, so that file names can be appended with a single
    // one.
    QTest::newRow("with a trailing slash")
        << QByteArray() << inHomeConfig << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Papers/\"\n")
        << papers;
    // Naming the home itself is a valid choice and gives the home, not the Documents default.
    QTest::newRow("the home itself")
        << QByteArray() << inHomeConfig << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/\"\n")
        << QStringLiteral("{home}");
    QTest::newRow("among the other folders") << QByteArray() << inHomeConfig
                                             << QByteArray("# written by xdg-user-dirs-update\n"
                                                           "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                           "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"
                                                           "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n")
                                             << papers;
    // Old comes first and Papers second, so a reader that stopped at the first match would return
    // {home}/Old and fail here.
    QTest::newRow("the last line counts")
        << QByteArray() << inHomeConfig
        << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Old\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n")
        << papers;
    QTest::newRow("commented out")
        << QByteArray() << inHomeConfig << QByteArray("# XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n")
        << documents;
    // An absolute path is normally accepted, but "/" alone falls back to the default, so
    // certificates do not land at the root of the file system.
    QTest::newRow("never the root")
        << QByteArray() << inHomeConfig << QByteArray("XDG_DOCUMENTS_DIR=\"/\"\n") << documents;
    QTest::newRow("a relative folder is ignored")
        << QByteArray() << inHomeConfig << QByteArray("XDG_DOCUMENTS_DIR=\"Papers\"\n")
        << documents;
    // A plain text replacement of $HOME would turn this into the home path followed by
    // "WORK/Papers". The variable name has to end at the slash, so the entry is ignored.
    QTest::newRow("$HOMEWORK is not $HOME")
        << QByteArray() << inHomeConfig << QByteArray("XDG_DOCUMENTS_DIR=\"$HOMEWORK/Papers\"\n")
        << documents;
    QTest::newRow("in XDG_CONFIG_HOME")
        << QByteArray("{home}/elsewhere") << QStringLiteral("{home}/elsewhere/user-dirs.dirs")
        << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n") << papers;
    // Once XDG_CONFIG_HOME names an absolute folder, only that folder is searched. The file in
    // .config names Papers, yet the default is expected.
    QTest::newRow("XDG_CONFIG_HOME without the file")
        << QByteArray("{home}/elsewhere") << inHomeConfig
        << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n") << documents;
    // Here .config is read again, as if the variable were unset, so the same file now leads to
    // Papers.
    QTest::newRow("a relative XDG_CONFIG_HOME is ignored")
        << QByteArray("elsewhere") << inHomeConfig
        << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n") << papers;
}

void CertificateFolderTest::documentsFolderFollowsTheUserDirsFile() {
    QFETCH(QByteArray, configHome);
    QFETCH(QString, userDirsFile);
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString home = QDir(dir.path()).absolutePath();
    ScopedEnvironment environment;
    // An empty configHome stands for an unset variable, which also keeps the tester's own
    // XDG_CONFIG_HOME from leading the lookup away from the temporary home.
    environment.set("XDG_CONFIG_HOME",
                    configHome.isEmpty()
                        ? std::nullopt
                        : std::optional(withFolders(QString::fromUtf8(configHome), home).toUtf8()));
    if (!userDirsFile.isEmpty())
        QVERIFY(writeFile(withFolders(userDirsFile, home), userDirs));

    // Papers and Documents are not created in this test, so the function has to name the folder
    // without needing it to exist.
    QCOMPARE(documentsFolderIn(home), withFolders(expected, home));
}

// homeSet is a column of its own because an empty homeVariable cannot tell an unset HOME from one
// set to an empty text. Both cases must lead to the account's home.
void CertificateFolderTest::homeComesFromHomeElseFromTheAccount_data() {
    QTest::addColumn<bool>("homeSet");
    QTest::addColumn<QString>("homeVariable");
    QTest::addColumn<QString>("expected");

    QTest::newRow("HOME names a folder") << true << kHomeMark << kHomeMark;
    QTest::newRow("HOME with a trailing slash") << true << QStringLiteral("{home}/") << kHomeMark;
    QTest::newRow("HOME unset") << false << QString() << kAccountMark;
    QTest::newRow("HOME empty") << true << QString() << kAccountMark;
    QTest::newRow("HOME is the root") << true << QStringLiteral("/") << kAccountMark;
    QTest::newRow("HOME is relative") << true << QStringLiteral("pupil") << kAccountMark;
    // Nothing creates "gone", while the test does write "a-file". Together the last two rows
    // require HOME to be an existing folder, not merely an absolute path.
    QTest::newRow("HOME names no folder") << true << QStringLiteral("{home}/gone") << kAccountMark;
    QTest::newRow("HOME names a file") << true << QStringLiteral("{home}/a-file") << kAccountMark;
}

void CertificateFolderTest::homeComesFromHomeElseFromTheAccount() {
    QFETCH(bool, homeSet);
    QFETCH(QString, homeVariable);
    QFETCH(QString, expected);
    QString account;
    // Only rows that expect the account's home need the wrapper. The first two run anywhere,
    // because && leaves accountHome() uncalled for them.
    if (expected == kAccountMark && !accountHome(&account))
        NUMBROOK_SKIP_OUTSIDE_CI(
            QStringLiteral("needs the password database of scripts/with-account-home.sh"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString home = QDir(dir.path()).absolutePath();
    QVERIFY(writeFile(home + QStringLiteral("/a-file"), "not a folder"));
    ScopedEnvironment environment;
    environment.set("HOME", homeSet ? std::optional(withFolders(homeVariable, home).toUtf8())
                                    : std::nullopt);

    // account is empty when the password database gives the root or no entry, so homeFolder() must
    // then return an empty text too.
    QCOMPARE(homeFolder(), expected == kAccountMark ? account : withFolders(expected, home));
}

// Runs the whole way from a missing HOME to the saved file. With an account home the PDF must
// appear in its Documents folder; without one the print must fail with NoFolder and an empty
// detail.
void CertificateFolderTest::certificateWithoutHomeGoesToTheAccountsHomeOrNowhere() {
    QString account;
    if (!accountHome(&account))
        NUMBROOK_SKIP_OUTSIDE_CI(
            QStringLiteral("needs the password database of scripts/with-account-home.sh"));
    // The preceding test sets HOME in this same process, so this also needs its ScopedEnvironment
    // to have undone that.
    QVERIFY2(!qEnvironmentVariableIsSet("HOME"), "the wrapper unsets HOME");
    const QString missing = missingPdfTool();
    if (!missing.isEmpty())
        NUMBROOK_SKIP_OUTSIDE_CI(missing + QStringLiteral(" not found: install poppler-utils"));
    // No printer within reach: CUPS is asked at a socket where nothing listens.
    QTemporaryDir cupsConfiguration;
    QVERIFY(cupsConfiguration.isValid());
    ScopedEnvironment environment;
    // The path lies in a fresh temporary folder where nothing creates a socket, so connecting
    // fails. Pointing CUPS_SERVERROOT there as well keeps the machine's own CUPS settings out, and
    // clearing LPDEST and PRINTER removes a default queue named by the environment.
    environment.set("CUPS_SERVER", QFile::encodeName(cupsConfiguration.filePath("none.sock")));
    environment.set("CUPS_SERVERROOT", QFile::encodeName(cupsConfiguration.path()));
    environment.set("LPDEST", std::nullopt);
    environment.set("PRINTER", std::nullopt);
    FakeClock clock;
    clock.setDate(QDate(2026, 12, 22));
    clock.setTime(QTime(14, 5, 9));
    const QString atTheRoot =
        QStringLiteral("/Documents/Numbrook certificate 2026-12-22 14-05-09.pdf");
    // The file may already have been at the root before this test. Remembering that lets the check
    // below fail only when the print itself put it there.
    const bool rootHadIt = QFileInfo::exists(atTheRoot);

    QtCertificatePrinter printer(clock);
    const auto window = makeStandInCertificate();
    const PrintOutcome outcome = printer.printClientArea(*window);

    QVERIFY2(rootHadIt || !QFileInfo::exists(atTheRoot), "a certificate was saved at the root");
    if (account.isEmpty()) {
        QCOMPARE(outcome.kind, PrintOutcome::Kind::Failed);
        QCOMPARE(outcome.notSaved, PrintOutcome::NotSaved::NoFolder);
        QCOMPARE(outcome.detail, QString());
        return;
    }
    QCOMPARE(outcome.kind, PrintOutcome::Kind::SavedAsPdf);
    QCOMPARE(outcome.notPrinted, PrintOutcome::NotPrinted::NoPrinter);
    // The name carries no counter, so the account's Documents folder must not already hold a
    // certificate of this same second.
    QCOMPARE(outcome.detail,
             account + QStringLiteral("/Documents/Numbrook certificate 2026-12-22 14-05-09.pdf"));
    const QString text = pdfText(outcome.detail);
    for (const StandInLine& line : kStandInLines)
        QVERIFY2(text.contains(line.text), qPrintable(line.text + QStringLiteral(" in ") + text));
}

QTEST_MAIN(CertificateFolderTest)
#include "tst_certificatefolder.moc"
