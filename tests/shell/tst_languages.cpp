// The program in each of its languages: every text fits its control as the control draws it,
// every source text has a finished translation, each catalogue keeps to its glossary, the
// launcher and the software centre's data speak every language, the drill's keys stay, menu
// access keys follow the translation, and typed numbers, dates, times and percentages follow
// the language's conventions. The
// test runs under LC_ALL=en_US.UTF-8, so English here is the program as it always was.

#include "Catalogues.h"
#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "SkipOutsideCi.h"
#include "TextFit.h"
#include "app/ProgramLanguage.h"
#include "drill/DrillScreen.h"
#include "engine/Score.h"
#include "engine/SessionSettings.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/AboutBox.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QKeySequence>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

// What each language is expected to show, by its key in the file beside its catalogue.
const char* const kBoxButtons = "box buttons: Yes, No, OK, Cancel";
const char* const kMenuFirst = "text field menu: first entry";
const char* const kMenuLast = "text field menu: last entry";
const char* const kNextCaption = "drill: NEXT QUESTION";
const char* const kCounter = "drill: counter on card 1 of 3";
const char* const kNamePrompt = "certificate: name prompt";
const char* const kNameTitle = "certificate: name title";
const char* const kAnotherSession = "certificate: another session?";
const char* const kExitEntry = "File menu: Exit entry";
const char* const kExitKey = "File menu: Exit access key";
const char* const kTypedNumbers = "Re-initial: 12.7, -3.5 and 20.9 as typed";
const char* const kSmallestPrompt = "Re-initial: smallest prompt after a largest of 12";
const char* const kDateLine = "results: date line on 5 March 2026";
const char* const kTimeLine = "results: time line after 3 min 7 s";
const char* const kFullScoreLine = "results: score line for 10 right of 10";
const char* const kExpectationKeys[] = {kBoxButtons, kMenuFirst,  kMenuLast,     kNextCaption,
                                        kCounter,    kNamePrompt, kNameTitle,    kAnotherSession,
                                        kExitEntry,  kExitKey,    kTypedNumbers, kSmallestPrompt,
                                        kDateLine,   kTimeLine,   kFullScoreLine};

// The languages besides English: every catalogue in translations/.
const QStringList& translatedLanguages() {
    static const QStringList languages = cataloguedLanguages();
    return languages;
}

QJsonObject expectationsOf(const QString& language) {
    QString problem;
    return languageExpectations(language, problem);
}

QStringList stringsOf(const QJsonValue& value) {
    QStringList strings;
    for (const QJsonValue& item : value.toArray())
        strings << item.toString();
    return strings;
}

// A language that no catalogue speaks, for the rows about one the program cannot use.
QString unspokenLanguage() {
    for (const char* language : {"it", "pt", "nl", "sv", "pl", "fi", "da", "cs"})
        if (!translatedLanguages().contains(QLatin1String(language)))
            return QString::fromLatin1(language);
    qFatal("every candidate language has a catalogue");
}

// The language as --lang would choose it on this English system.
std::unique_ptr<ProgramLanguage> speak(const QString& language) {
    auto applied = std::make_unique<ProgramLanguage>();
    const LanguageChoice choice = chooseLanguage(
        {QStringLiteral("numbrook"), QStringLiteral("--lang"), language}, QLocale::system());
    if (!choice.problem.isEmpty() || !applied->apply(choice))
        qFatal("cannot speak %s", qPrintable(language));
    return applied;
}

void addLanguageRows(bool withEnglish) {
    QTest::addColumn<QString>("language");
    if (withEnglish)
        QTest::newRow("en") << "en";
    for (const QString& language : translatedLanguages())
        QTest::newRow(qPrintable(language)) << language;
}

// Every text on a window's controls that does not fit, as "window control: text (needs ...)".
struct FitCheck {
    QStringList misfits;
    int texts = 0;

    void window(Screen& screen, const QString& state = QString()) {
        const QString where =
            screen.plan().name + (state.isEmpty() ? QString() : QLatin1Char(' ') + state);
        for (QWidget* w :
             screen.clientArea().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!w->isVisibleTo(&screen))
                continue;
            QString text;
            if (auto* label = qobject_cast<QLabel*>(w))
                text = label->text();
            else if (auto* panel = qobject_cast<SSPanel*>(w))
                text = panel->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                text = button->text();
            if (text.isEmpty())
                continue;
            ++texts;
            const QString problem = textMisfit(*w, text);
            if (!problem.isEmpty())
                misfits << QStringLiteral("%1 %2: \"%3\" %4")
                               .arg(where, w->objectName(), text, problem);
        }
    }

    // The menu bar shows every entry in one row inside the window; an entry that does not fit
    // would go behind the bar's overflow button.
    void menuBar(WelcomeScreen& screen) {
        QMenuBar& bar = screen.menuBar();
        bar.adjustSize();
        bar.resize(screen.width(), bar.heightForWidth(screen.width()));
        int row = -1;
        for (QAction* action : bar.actions()) {
            ++texts;
            const QRect place = bar.actionGeometry(action);
            if (row < 0)
                row = place.top();
            if (place.isEmpty() || !bar.rect().contains(place) || place.top() != row)
                misfits << QStringLiteral("startfrm menu bar: \"%1\" does not fit in one row of "
                                          "%2 px")
                               .arg(action->text())
                               .arg(bar.width());
        }
    }
};

QString sourceDirectory() {
    return qEnvironmentVariable("NUMBROOK_SOURCE_DIR");
}

struct SourceText {
    QString context;
    QString source;
    QString comment;
    bool numerus = false; // one translation per plural form, chosen by a count
};

// Every text the program gives the translation tools, as lupdate finds it in the sources now:
// a text added since the catalogues were last updated is among them.
std::vector<SourceText> programSourceTexts(QString& problem) {
    const QString lupdate = qEnvironmentVariable("NUMBROOK_LUPDATE");
    QTemporaryDir scratch;
    const QString ts = scratch.filePath(QStringLiteral("all.ts"));
    QProcess run;
    run.start(lupdate,
              {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
               QDir(sourceDirectory()).filePath(QStringLiteral("src")), QStringLiteral("-ts"), ts});
    if (!run.waitForFinished(60000) || run.exitCode() != 0) {
        problem = QStringLiteral("%1 did not run: %2")
                      .arg(lupdate, QString::fromLocal8Bit(run.readAllStandardError()));
        return {};
    }
    QFile file(ts);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("lupdate wrote no %1").arg(ts);
        return {};
    }
    std::vector<SourceText> texts;
    QXmlStreamReader xml(&file);
    QString context;
    SourceText current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            current = {context,
                       {},
                       {},
                       xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes")};
        else if (xml.name() == QLatin1String("source"))
            current.source = xml.readElementText();
        else if (xml.name() == QLatin1String("comment"))
            current.comment = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            texts.push_back(current);
    }
    return texts;
}

QStringList placeholders(const QString& text) {
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    QStringList found;
    for (const QRegularExpressionMatch& m : marker.globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

struct CatalogueEntry {
    QString context;
    QString source;
    QString translation; // each plural form on a line of its own
};

// Every live entry of a language's catalogue as it stands in translations/, plural forms
// included; the entries lupdate keeps only as vanished or obsolete are never shown.
std::vector<CatalogueEntry> catalogueEntries(const QString& language, QString& problem) {
    QFile file(QDir(QStringLiteral(NUMBROOK_TRANSLATIONS_DIR))
                   .filePath(QStringLiteral("numbrook_%1.ts").arg(language)));
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.fileName() + QStringLiteral(" cannot be read");
        return {};
    }
    std::vector<CatalogueEntry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    CatalogueEntry current;
    bool live = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("translation") && live)
            entries.push_back(current);
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            current = {context, {}, {}};
        else if (xml.name() == QLatin1String("source"))
            current.source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            const auto type = xml.attributes().value(QLatin1String("type"));
            live = type != QLatin1String("vanished") && type != QLatin1String("obsolete");
            if (xml.readNext() == QXmlStreamReader::Characters)
                current.translation = xml.text().toString();
        } else if (xml.name() == QLatin1String("numerusform"))
            current.translation += xml.readElementText() + QLatin1Char('\n');
    }
    if (xml.hasError())
        problem = file.fileName() + QStringLiteral(": ") + xml.errorString();
    return entries;
}

// A word as a whole word in any case: "Druck" is not in "DRUCKEN", "impr" is in "IMPR.".
QRegularExpression wholeWord(const QString& word) {
    return QRegularExpression(
        QStringLiteral("(?<!\\w)%1(?!\\w)").arg(QRegularExpression::escape(word)),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

// The lines of the launcher that the desktop file gives the language, as key=value.
QMap<QString, QString> launcherEntries(const QString& path, const QString& language) {
    QMap<QString, QString> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    const QString suffix = QStringLiteral("[%1]").arg(language);
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals);
        if (language.isEmpty() ? !key.contains(QLatin1Char('[')) : key.endsWith(suffix))
            entries.insert(language.isEmpty() ? key : key.chopped(suffix.size()),
                           line.mid(equals + 1));
    }
    return entries;
}

// How many of the software centre's summary and description paragraphs are in the language
// (English: those with no language).
QMap<QString, int> appStreamTexts(const QString& path, const QString& language) {
    QMap<QString, int> counts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return counts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() ||
            (xml.name() != QLatin1String("summary") && xml.name() != QLatin1String("p")))
            continue;
        const QString lang = xml.attributes().value(QLatin1String("xml:lang")).toString();
        const QString name = xml.name().toString();
        if (lang == language && !xml.readElementText().trimmed().isEmpty())
            ++counts[name];
    }
    return counts;
}

// Sends a key where the keyboard would deliver it: the active window's focus widget.
void type(QWidget& window, Qt::Key key) {
    QApplication::setActiveWindow(&window);
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == &window ? target : &window, key);
    openQueuedBoxes();
}

} // namespace

class LanguagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyCatalogueIsSpoken();
    void everyLanguageHasItsExpectations_data();
    void everyLanguageHasItsExpectations();
    void languageChoice_data();
    void languageChoice();
    void languageFromPreferences_data();
    void languageFromPreferences();
    void everyTextFitsItsControl_data();
    void everyTextFitsItsControl();
    void everySourceTextIsTranslated_data();
    void everySourceTextIsTranslated();
    void catalogueKeepsToItsGlossary_data();
    void catalogueKeepsToItsGlossary();
    void launcherSpeaksEveryLanguage_data();
    void launcherSpeaksEveryLanguage();
    void scoreLineWritesThePercentAsTheLanguageDoes_data();
    void scoreLineWritesThePercentAsTheLanguageDoes();
    void boxButtonsSpeakTheLanguage_data();
    void boxButtonsSpeakTheLanguage();
    void textFieldMenuSpeaksTheLanguage_data();
    void textFieldMenuSpeaksTheLanguage();
    void drillKeysStayInEveryLanguage_data();
    void drillKeysStayInEveryLanguage();
    void exitAccessKeyFollowsTheTranslation_data();
    void exitAccessKeyFollowsTheTranslation();
    void reinitialReadsTheLanguagesNumbers_data();
    void reinitialReadsTheLanguagesNumbers();
    void dateAndElapsedTimeFollowTheLanguage_data();
    void dateAndElapsedTimeFollowTheLanguage();
    void cleanupTestCase();

private:
    int textsChecked_ = 0;
    int windowsRendered_ = 0;
    int sourceTexts_ = 0;
};

void LanguagesTest::initTestCase() {
    QCOMPARE(QLocale::system().name(), QStringLiteral("en_US"));
}

// The build makes the program's languages from its own list of catalogues; a catalogue left
// out of that list would never be offered.
void LanguagesTest::everyCatalogueIsSpoken() {
    QVERIFY2(!translatedLanguages().isEmpty(), NUMBROOK_TRANSLATIONS_DIR " holds no catalogue");
    QStringList expected = QStringList{QStringLiteral("en")} + translatedLanguages();
    QStringList spoken = programLanguages();
    QCOMPARE(spoken.value(0), QStringLiteral("en"));
    expected.sort();
    spoken.sort();
    QCOMPARE(spoken, expected);
}

void LanguagesTest::everyLanguageHasItsExpectations_data() {
    addLanguageRows(false);
}

// Each catalogue comes with the texts these tests expect to read in its language.
void LanguagesTest::everyLanguageHasItsExpectations() {
    QFETCH(QString, language);
    QString problem;
    const QJsonObject expected = languageExpectations(language, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QStringList missing;
    for (const char* key : kExpectationKeys) {
        const QJsonValue value = expected[QLatin1String(key)];
        if (!(value.isArray() ? !value.toArray().isEmpty() : !value.toString().isEmpty()))
            missing << QString::fromLatin1(key);
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("numbrook_%1.json lacks: ").arg(language) +
                        missing.join(QStringLiteral(", "))));
}

void LanguagesTest::cleanupTestCase() {
    qInfo("languages: %lld besides English; %d screen texts checked on %d rendered windows; "
          "%d source texts checked for translations",
          static_cast<long long>(translatedLanguages().size()), textsChecked_, windowsRendered_,
          sourceTexts_);
}

void LanguagesTest::languageChoice_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("conventions"); // empty: the system's
    QTest::addColumn<bool>("problem");

    QTest::newRow("German system") << QStringList() << "de_DE"
                                   << "de"
                                   << "" << false;
    QTest::newRow("Austrian system keeps its own dates") << QStringList() << "de_AT"
                                                         << "de"
                                                         << "" << false;
    QTest::newRow("Canadian French system") << QStringList() << "fr_CA"
                                            << "fr"
                                            << "" << false;
    QTest::newRow("Mexican system") << QStringList() << "es_MX"
                                    << "es"
                                    << "" << false;
    QTest::newRow("British system") << QStringList() << "en_GB"
                                    << "en"
                                    << "" << false;
    QTest::newRow("a language the program does not speak") << QStringList() << "pt_BR"
                                                           << "en"
                                                           << "" << false;
    QTest::newRow("C locale") << QStringList() << "C"
                              << "en"
                              << "" << false;
    QTest::newRow("--lang de on an English system")
        << QStringList{QStringLiteral("--lang"), QStringLiteral("de")} << "en_US"
        << "de"
        << "de_DE" << false;
    QTest::newRow("--lang=fr on a German system")
        << QStringList{QStringLiteral("--lang=fr")} << "de_DE"
        << "fr"
        << "fr_FR" << false;
    QTest::newRow("--lang es on a Mexican system keeps its dates")
        << QStringList{QStringLiteral("--lang"), QStringLiteral("es")} << "es_MX"
        << "es"
        << "" << false;
    QTest::newRow("--lang en on a French system")
        << QStringList{QStringLiteral("--lang"), QStringLiteral("en")} << "fr_FR"
        << "en"
        << "en_US" << false;
    QTest::newRow("--lang in capitals")
        << QStringList{QStringLiteral("--lang"), QStringLiteral("DE")} << "en_US"
        << "de"
        << "de_DE" << false;
    QTest::newRow("--lang unknown falls back to the system")
        << QStringList{QStringLiteral("--lang"), unspokenLanguage()} << "fr_FR"
        << "fr"
        << "" << true;
    QTest::newRow("--lang without a language") << QStringList{QStringLiteral("--lang")} << "es_ES"
                                               << "es"
                                               << "" << true;
}

void LanguagesTest::languageFromPreferences_data() {
    QTest::addColumn<QStringList>("preferred"); // as LANGUAGE gives them, first first
    QTest::addColumn<QString>("language");
    QTest::newRow("English before German") << QStringList{"en-US", "de-DE"} << "en";
    QTest::newRow("an unspoken language, then French")
        << QStringList{unspokenLanguage(), QStringLiteral("fr-FR")} << "fr";
    QTest::newRow("Spanish before English") << QStringList{"es", "en"} << "es";
    QTest::newRow("none spoken") << QStringList{"pt-BR", "nl"} << "en";
    QTest::newRow("no preferences") << QStringList() << "en";
}

void LanguagesTest::languageFromPreferences() {
    QFETCH(QStringList, preferred);
    QFETCH(QString, language);
    const LanguageChoice choice =
        chooseLanguage({QStringLiteral("numbrook")}, QLocale(QStringLiteral("en_US")), preferred);
    QCOMPARE(choice.language, language);
    QVERIFY(!choice.conventions);
}

void LanguagesTest::languageChoice() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, system);
    QFETCH(QString, language);
    QFETCH(QString, conventions);
    QFETCH(bool, problem);
    arguments.prepend(QStringLiteral("numbrook"));
    const LanguageChoice choice = chooseLanguage(arguments, QLocale(system));
    QCOMPARE(choice.language, language);
    QCOMPARE(choice.conventions ? choice.conventions->name() : QString(), conventions);
    QCOMPARE(!choice.problem.isEmpty(), problem);
}

void LanguagesTest::everyTextFitsItsControl_data() {
    addLanguageRows(true);
}

void LanguagesTest::everyTextFitsItsControl() {
    QFETCH(QString, language);
    const auto spoken = speak(language);
    FitCheck check;
    ProgramHarness h;
    h.writeSettings(QByteArray("1,9,") + QByteArray::number(kMaxProblemsPerSession) + "\r\n");
    h.flow.start();
    NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen");
    WelcomeScreen& welcome = *h.flow.welcome().get();
    check.window(welcome);
    check.menuBar(welcome);

    welcome.action(QStringLiteral("mabout")).trigger();
    NUMBROOK_REQUIRE_SCREEN(h.flow.about(), "the about box");
    check.window(*h.flow.about().get());

    welcome.action(QStringLiteral("mcontinue")).trigger();
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen");
    check.window(*h.flow.operationChoice().get());
    QTest::mouseClick(
        &h.flow.operationChoice().get()->control<QPushButton>(QStringLiteral("Command1")),
        Qt::LeftButton);
    h.settle();

    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen");
    check.window(*h.flow.drill().get(), QStringLiteral("first card"));
    // The counter's longest text is on the last card of the longest session.
    for (int card = 1; card < kMaxProblemsPerSession && h.flow.drill().exists(); ++card)
        h.flow.NextQuestion();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen on the last card");
    check.window(*h.flow.drill().get(), QStringLiteral("last card"));

    h.clock.advance(23 * 3600 + 59 * 60 + 59); // the longest time the line shows
    h.flow.NextQuestion();
    h.settle();
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen");
    ResultsScreen& results = *h.flow.results().get();
    check.window(results, QStringLiteral("as loaded"));
    const ResultLines lines{timeLine(QTime(0, 0), QTime(23, 59, 59)),
                            questionLine(kMaxProblemsPerSession), dateLine(QDate(2026, 12, 31)),
                            kProductTitle};
    for (const auto& [right, band] :
         {std::pair{50, "100%"}, std::pair{33, "the VERY GOOD TRY band"},
          std::pair{0, "the GOOD TRY band"}}) {
        results.showResult(scoreSession(right, 50), lines);
        check.window(results, QString::fromLatin1(band));
    }
    // The name line's own text shows only on a screen not yet loaded.
    ResultsScreen fresh(h.clock);
    check.window(fresh, QStringLiteral("before loading"));

    textsChecked_ += check.texts;
    windowsRendered_ += 5;
    QVERIFY2(check.misfits.isEmpty(),
             qPrintable(QStringLiteral("texts that do not fit in %1:\n").arg(language) +
                        check.misfits.join(QLatin1Char('\n'))));
}

void LanguagesTest::everySourceTextIsTranslated_data() {
    addLanguageRows(false);
}

void LanguagesTest::everySourceTextIsTranslated() {
    QFETCH(QString, language);
    NUMBROOK_REQUIRE_OUTSIDE_CI(QFile::exists(qEnvironmentVariable("NUMBROOK_LUPDATE")),
                                QStringLiteral("needs Qt's lupdate (qt6-l10n-tools)"));
    QString problem;
    const std::vector<SourceText> texts = programSourceTexts(problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY2(texts.size() > 1, "lupdate found no texts in the sources");
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/i18n/numbrook_%1.qm").arg(language)));
    QStringList faults;
    for (const SourceText& t : texts) {
        const auto translated = [&](int count) {
            return catalogue.translate(
                t.context.toUtf8().constData(), t.source.toUtf8().constData(),
                t.comment.isEmpty() ? nullptr : t.comment.toUtf8().constData(), count);
        };
        const QString translation = translated(t.numerus ? 1 : -1);
        const QString which = QStringLiteral("%1 \"%2\"").arg(t.context, t.source.left(50));
        if (translation.isEmpty()) {
            faults << which + QStringLiteral(": no finished translation");
            continue;
        }
        // German, French and Spanish all say one thing otherwise than two of them.
        if (t.numerus &&
            (translation == translated(2) || !translation.contains(QLatin1String("%n"))))
            faults << which + QStringLiteral(": the translation has no plural forms for a count");
        if (placeholders(translation) != placeholders(t.source))
            faults << which + QStringLiteral(": the translation has other %-markers");
        if (t.source.count(QLatin1Char('&')) != translation.count(QLatin1Char('&')))
            faults << which + QStringLiteral(": the translation has another number of access keys");
        if (t.source.count(QLatin1Char('\n')) != translation.count(QLatin1Char('\n')))
            faults << which + QStringLiteral(": the translation breaks its lines elsewhere");
    }
    sourceTexts_ = static_cast<int>(texts.size());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void LanguagesTest::catalogueKeepsToItsGlossary_data() {
    addLanguageRows(false);
}

// A teacher reads one word for one thing on every screen, in the help and in the messages:
// each language's glossary (numbrook_xx.glossary.json beside its catalogue) names the word it
// chose for each concept and the words it turned down, and no entry may use one of those.
void LanguagesTest::catalogueKeepsToItsGlossary() {
    QFETCH(QString, language);
    const QString path = QDir(QStringLiteral(NUMBROOK_TRANSLATIONS_DIR))
                             .filePath(QStringLiteral("numbrook_%1.glossary.json").arg(language));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + QStringLiteral(" cannot be read")));
    const QJsonArray concepts =
        QJsonDocument::fromJson(file.readAll()).object()[QLatin1String("concepts")].toArray();
    QVERIFY2(!concepts.isEmpty(), qPrintable(path + QStringLiteral(" names no concept")));
    QString problem;
    const std::vector<CatalogueEntry> entries = catalogueEntries(language, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(!entries.empty());

    QStringList faults;
    for (const QJsonValue& value : concepts) {
        const QJsonObject term = value.toObject();
        const QString name = term[QLatin1String("concept")].toString();
        const QString chosen = term[QLatin1String("chosen")].toString();
        const QRegularExpression chosenWord = wholeWord(chosen);
        // A chosen word that no entry uses is a glossary that no longer describes its
        // catalogue, most likely a misspelt one.
        if (chosen.isEmpty() || std::none_of(entries.begin(), entries.end(), [&](const auto& e) {
                return chosenWord.match(e.translation).hasMatch();
            }))
            faults << QStringLiteral("%1: no entry uses the chosen word \"%2\"").arg(name, chosen);
        for (const QJsonValue& rejected : term[QLatin1String("rejected")].toArray()) {
            const QRegularExpression word = wholeWord(rejected.toString());
            for (const CatalogueEntry& e : entries)
                if (word.match(e.translation).hasMatch())
                    faults << QStringLiteral("%1 \"%2\": \"%3\" for %4, where the glossary says "
                                             "\"%5\"")
                                  .arg(e.context, e.source.left(40), rejected.toString(), name,
                                       chosen);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void LanguagesTest::launcherSpeaksEveryLanguage_data() {
    addLanguageRows(false);
}

// The desktop's menu and the software centre show the program in the desktop's language: every
// text the launcher and the AppStream data give in English, they give in each language too.
void LanguagesTest::launcherSpeaksEveryLanguage() {
    QFETCH(QString, language);
    const QDir data(QDir(sourceDirectory()).filePath(QStringLiteral("data/desktop")));
    const QString desktop = data.filePath(QStringLiteral("com.ostrelsoftware.Numbrook.desktop"));
    const QString metainfo =
        data.filePath(QStringLiteral("com.ostrelsoftware.Numbrook.metainfo.xml"));
    QVERIFY2(QFile::exists(desktop), qPrintable(desktop + QStringLiteral(" is missing")));
    QVERIFY2(QFile::exists(metainfo), qPrintable(metainfo + QStringLiteral(" is missing")));

    const QMap<QString, QString> english = launcherEntries(desktop, QString());
    const QMap<QString, QString> translated = launcherEntries(desktop, language);
    QStringList faults;
    for (const char* key : {"Name", "GenericName", "Comment", "Keywords"}) {
        const QString k = QString::fromLatin1(key);
        if (!english.contains(k))
            faults << QStringLiteral("the launcher has no %1 at all").arg(k);
        else if (translated.value(k).isEmpty())
            faults << QStringLiteral("the launcher has no %1[%2]").arg(k, language);
        // The name is the program's own; the rest is English words until translated.
        else if (k != QLatin1String("Name") && translated.value(k) == english.value(k))
            faults << QStringLiteral("%1[%2] is still the English text").arg(k, language);
    }
    const QMap<QString, int> englishTexts = appStreamTexts(metainfo, QString());
    const QMap<QString, int> translatedTexts = appStreamTexts(metainfo, language);
    for (const char* element : {"summary", "p"}) {
        const QString e = QString::fromLatin1(element);
        if (translatedTexts.value(e) != englishTexts.value(e))
            faults << QStringLiteral("the AppStream data has %1 <%2 xml:lang=\"%3\"> of %4 in "
                                     "English")
                          .arg(translatedTexts.value(e))
                          .arg(e, language)
                          .arg(englishTexts.value(e));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void LanguagesTest::scoreLineWritesThePercentAsTheLanguageDoes_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("scoreLine");
    QTest::newRow("en") << "en"
                        << "YOU MADE 100%, YOUR GRADE IS:";
    for (const QString& language : translatedLanguages())
        QTest::newRow(qPrintable(language))
            << language << expectationsOf(language)[kFullScoreLine].toString();
}

void LanguagesTest::scoreLineWritesThePercentAsTheLanguageDoes() {
    QFETCH(QString, language);
    QFETCH(QString, scoreLine);
    const auto spoken = speak(language);
    QCOMPARE(scoreSession(10, 10).banner, scoreLine);
}

void LanguagesTest::boxButtonsSpeakTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("buttons"); // Yes, No, OK, Cancel
    QTest::newRow("en") << "en" << QStringList{"&Yes", "&No", "OK", "Cancel"};
    for (const QString& language : translatedLanguages())
        QTest::newRow(qPrintable(language))
            << language << stringsOf(expectationsOf(language)[kBoxButtons]);
}

// Qt names the buttons of the message and input boxes itself; the program's catalogue carries
// those names too.
void LanguagesTest::boxButtonsSpeakTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QStringList, buttons);
    const auto spoken = speak(language);
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok |
                           QMessageBox::Cancel);
    QStringList shown;
    for (const auto which :
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
        shown << box.button(which)->text();
    QCOMPARE(shown, buttons);
}

void LanguagesTest::textFieldMenuSpeaksTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("selectAll");
    QTest::newRow("en") << "en"
                        << "&Undo\tCtrl+Z"
                        << "Select All\tCtrl+A";
    for (const QString& language : translatedLanguages()) {
        const QJsonObject expected = expectationsOf(language);
        QTest::newRow(qPrintable(language))
            << language << expected[kMenuFirst].toString() << expected[kMenuLast].toString();
    }
}

// The right-click menu of the text field in the Re-initial and name boxes.
void LanguagesTest::textFieldMenuSpeaksTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, undo);
    QFETCH(QString, selectAll);
    const auto spoken = speak(language);
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            entries << action->text();
    QCOMPARE(entries.value(0), undo);
    QCOMPARE(entries.value(entries.size() - 1), selectAll);
}

void LanguagesTest::drillKeysStayInEveryLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("nextCaption");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("namePrompt");
    QTest::addColumn<QString>("nameTitle");
    QTest::addColumn<QString>("question");
    // German keeps the first letters of NEXT QUESTION and EXIT; French and Spanish do not.
    for (const QString& language : translatedLanguages()) {
        const QJsonObject expected = expectationsOf(language);
        QTest::newRow(qPrintable(language))
            << language << expected[kNextCaption].toString() << expected[kCounter].toString()
            << expected[kNamePrompt].toString() << expected[kNameTitle].toString()
            << expected[kAnotherSession].toString();
    }
}

void LanguagesTest::drillKeysStayInEveryLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, nextCaption);
    QFETCH(QString, counter);
    QFETCH(QString, namePrompt);
    QFETCH(QString, nameTitle);
    QFETCH(QString, question);
    const auto spoken = speak(language);
    ProgramHarness h;
    h.writeSettings("1,9,3\r\n");
    h.startSession();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen");
    DrillScreen& drill = *h.flow.drill().get();
    QCOMPARE(drill.control<SSCommand>(QStringLiteral("Command3D5")).text(), nextCaption);
    QCOMPARE(drill.control<SSCommand>(QStringLiteral("Command3D7")).text(), counter);
    for (const char* letter : {"A", "B", "C", "D"})
        QCOMPARE(
            drill.control<SSCommand>(QStringLiteral("Command3D%1").arg(letter[0] - 'A' + 1)).text(),
            QString::fromLatin1(letter));

    // A wrong letter first, then the right one: only the first answer counts.
    const int right = h.session().card().correctPosition;
    const int wrong = right % 4 + 1;
    type(drill, Qt::Key(Qt::Key_A + wrong - 1));
    type(drill, Qt::Key(Qt::Key_A + right - 1));
    QVERIFY(h.session().card().answered);
    QCOMPARE(h.session().rightAnswers(), 0);
    type(drill, Qt::Key_N);
    QCOMPARE(h.session().questionNumber(), 2);
    for (int letter = 0; letter < 4; ++letter) // D, C, B or A: the right one counts
        if (letter + 1 == h.session().card().correctPosition)
            type(drill, Qt::Key(Qt::Key_A + letter));
    QCOMPARE(h.session().rightAnswers(), 1);
    type(drill, Qt::Key_N);
    type(drill, Qt::Key_N);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the third card");
    ResultsScreen& results = *h.flow.results().get();

    h.input.answers.push_back(QStringLiteral("KIM"));
    h.messages.answers.push_back(kYesPressed);
    type(results, Qt::Key_F2);
    QCOMPARE(h.input.asked.size(), std::size_t(1));
    QCOMPARE(h.input.asked[0].prompt, namePrompt);
    QCOMPARE(h.input.asked[0].title, nameTitle);
    QCOMPARE(h.messages.shown.back().text, question);
    h.settle();
    QVERIFY(h.flow.welcome().exists()); // Yes after F2: back to the welcome screen

    // E ends the program from the drill screen.
    h.flow.welcome().get()->action(QStringLiteral("mcontinue")).trigger();
    QTest::mouseClick(
        &h.flow.operationChoice().get()->control<QPushButton>(QStringLiteral("Command1")),
        Qt::LeftButton);
    h.settle();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen of the second session");
    type(*h.flow.drill().get(), Qt::Key_E);
    QVERIFY(h.ended());
}

void LanguagesTest::exitAccessKeyFollowsTheTranslation_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("accessKey");
    QTest::addColumn<int>("englishKey");
    QTest::newRow("en") << "en"
                        << "E&xit" << int(Qt::Key_X) << int(Qt::Key_X);
    for (const QString& language : translatedLanguages()) {
        const QJsonObject expected = expectationsOf(language);
        const QKeySequence key(expected[kExitKey].toString());
        QTest::newRow(qPrintable(language))
            << language << expected[kExitEntry].toString()
            << (key.isEmpty() ? 0 : key[0].toCombined()) << int(Qt::Key_X);
    }
}

void LanguagesTest::exitAccessKeyFollowsTheTranslation() {
    QFETCH(QString, language);
    QFETCH(QString, entry);
    QFETCH(int, accessKey);
    QFETCH(int, englishKey);
    const auto spoken = speak(language);
    ProgramHarness h;
    h.flow.start();
    NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen");
    WelcomeScreen& welcome = *h.flow.welcome().get();
    QAction& exit = welcome.action(QStringLiteral("mexit"));
    QCOMPARE(exit.text(), entry);
    QMenu* menu = welcome.findChild<QMenu*>(QStringLiteral("mfile"));
    QVERIFY(menu);
    QApplication::setActiveWindow(&welcome);
    menu->popup(welcome.mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    if (englishKey != accessKey) {
        QTest::keyClick(menu, Qt::Key(englishKey));
        QVERIFY2(!h.ended(), "the English access key still works");
    }
    QTest::keyClick(menu, Qt::Key(accessKey));
    QVERIFY(h.ended());
}

void LanguagesTest::reinitialReadsTheLanguagesNumbers_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("smallestPrompt");
    for (const QString& language : translatedLanguages()) {
        const QJsonObject expected = expectationsOf(language);
        QTest::newRow(qPrintable(language))
            << language << stringsOf(expected[kTypedNumbers]) << QByteArray("-4,12,20\r\n")
            << expected[kSmallestPrompt].toString();
    }
    // A point still reads as one where the comma is the language's.
    QTest::newRow("de with points")
        << "de"
        << QStringList{QStringLiteral("12.7"), QStringLiteral("-3.5"), QStringLiteral("20.9")}
        << QByteArray("-4,12,20\r\n")
        << expectationsOf(QStringLiteral("de"))[kSmallestPrompt].toString();
    QTest::newRow("en")
        << "en"
        << QStringList{QStringLiteral("12.7"), QStringLiteral("-3.5"), QStringLiteral("20.9")}
        << QByteArray("-4,12,20\r\n")
        << "Enter the smallest number, between -999 and  12, then select OK to continue.";
}

void LanguagesTest::reinitialReadsTheLanguagesNumbers() {
    QFETCH(QString, language);
    QFETCH(QStringList, answers);
    QFETCH(QByteArray, file);
    QFETCH(QString, smallestPrompt);
    const auto spoken = speak(language);
    ProgramHarness h;
    h.flow.start();
    NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen");
    h.flow.welcome().get()->action(QStringLiteral("mcontinue")).trigger();
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen");
    h.input.queue(answers);
    QTest::mouseClick(
        &h.flow.operationChoice().get()->control<QPushButton>(QStringLiteral("Command2")),
        Qt::LeftButton);
    openQueuedBoxes();
    QCOMPARE(h.input.asked.size(), std::size_t(3));
    QCOMPARE(h.input.asked[1].prompt, smallestPrompt);
    QFile settings(h.programDirectory.filePath(QStringLiteral("ini")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QCOMPARE(settings.readAll(), file);
}

void LanguagesTest::dateAndElapsedTimeFollowTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("dateLine");
    QTest::addColumn<QString>("timeLine");
    QTest::newRow("en") << "en"
                        << "TODAY'S DATE : 3/5/26"
                        << "TOTAL TIME ELAPSED : 00:03:07";
    for (const QString& language : translatedLanguages()) {
        const QJsonObject expected = expectationsOf(language);
        QTest::newRow(qPrintable(language))
            << language << expected[kDateLine].toString() << expected[kTimeLine].toString();
    }
}

void LanguagesTest::dateAndElapsedTimeFollowTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, dateLine);
    QFETCH(QString, timeLine);
    const auto spoken = speak(language);
    ProgramHarness h;
    h.clock.setDate(QDate(2026, 3, 5));
    h.clock.setTime(QTime(23, 58, 0));
    h.writeSettings("1,9,1\r\n");
    h.startSession();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen");
    h.clock.advance(3 * 60 + 7); // past midnight
    h.flow.NextQuestion();
    h.settle();
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen");
    ResultsScreen& results = *h.flow.results().get();
    QCOMPARE(results.control<SSPanel>(QStringLiteral("Panel3D4")).text(), dateLine);
    QCOMPARE(results.control<SSPanel>(QStringLiteral("Panel3D8")).text(), timeLine);
}

QTEST_MAIN(LanguagesTest)
#include "tst_languages.moc"
