/*
 * Checks two functions through tables of named rows: storedName, which strips control and
 * direction characters and half surrogate pairs from a typed name, trims it and limits its length,
 * and pupilKey, whose equality tells whether two typed names mean one pupil. Each data function
 * fills the columns that its test fetches by name, once per row. The cleaning table serves two
 * tests: one cleans the typed column and compares, the other cleans the stored column again and
 * expects no change.
 */
#include "engine/SessionRecord.h"

#include <QTest>

using namespace numbrook;

namespace {

QString units(std::initializer_list<char16_t> list) {
    QString text;
    for (char16_t unit : list)
        text += QChar(unit);
    return text;
}

const QString kSmile = QStringLiteral("\U0001F600"); // a surrogate pair

} // namespace

// What the history keeps of a typed name.
class StoredNameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleaned_data();
    void cleaned();
    // Shares the rows, so a stored value added to that table must itself survive cleaning
    // unchanged.
    void cleaningTwiceChangesNothing_data() { cleaned_data(); }
    void cleaningTwiceChangesNothing();
    void samePupil_data();
    void samePupil();
};

void StoredNameTest::cleaned_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << QStringLiteral("Zoë") << QStringLiteral("Zoë");
    QTest::newRow("blanks around")
        << QStringLiteral("  Zoë Ångström \t") << QStringLiteral("Zoë Ångström");
    QTest::newRow("NUL") << QStringLiteral("Zo") + QChar(0) + QStringLiteral("ë")
                         << QStringLiteral("Zoë");
    // Only the escape character goes; the printable rest of the sequence stays.
    QTest::newRow("escape sequence")
        << QStringLiteral("\x1b[31mAda\x1b[0m") << QStringLiteral("[31mAda[0m");
    QTest::newRow("CR LF and tab")
        << QStringLiteral("Ada\r\nByron\tK") << QStringLiteral("AdaByronK");
    QTest::newRow("every C0 and DEL")
        << units({0x01, 0x08, 0x0B, 0x0C, 0x1F, 'A', 0x7F}) << QStringLiteral("A");
    QTest::newRow("C1") << units({'A', 0x80, 0x85, 0x9B, 0x9F, 'B'}) << QStringLiteral("AB");
    QTest::newRow("embeddings, overrides and pop")
        << units({0x202A, 'A', 0x202B, 'B', 0x202C, 'C', 0x202D, 'D', 0x202E, 'E'})
        << QStringLiteral("ABCDE");
    QTest::newRow("isolates") << units({0x2066, 'A', 0x2067, 'B', 0x2068, 'C', 0x2069})
                              << QStringLiteral("ABC");
    QTest::newRow("direction marks")
        << units({'A', 0x200E, 'B', 0x200F, 'C', 0x061C, 'D'}) << QStringLiteral("ABCD");
    QTest::newRow("line and paragraph separators")
        << units({'A', 0x2028, 'B', 0x2029, 'C'}) << QStringLiteral("ABC");
    // The override is dropped and the letters keep their typed order; nothing is reversed to match
    // what was displayed.
    QTest::newRow("an override turning a name around")
        << units({0x202E, 'a', 'd', 'A'}) << QStringLiteral("adA");
    // The neighbours of the removed ranges, and what right-to-left names are written with.
    QTest::newRow("kept: neighbours")
        << units({'A', 0x00A0, 0x00A1, 0x061B, 0x061D, 0x200D, 0x2027, 0x202F, 0x2065, 0x206A})
        << units({'A', 0x00A0, 0x00A1, 0x061B, 0x061D, 0x200D, 0x2027, 0x202F, 0x2065, 0x206A});
    QTest::newRow("kept: Arabic and Hebrew")
        << QStringLiteral("علي דנה") << QStringLiteral("علي דנה");
    QTest::newRow("kept: a pair") << QStringLiteral("Ada ") + kSmile
                                  << QStringLiteral("Ada ") + kSmile;
    // 0xD800 is followed by B, 0xDC00 has no high half before it and 0xDBFF ends the text, so none
    // forms a pair.
    QTest::newRow("half pairs") << units({'A', 0xD800, 'B', 0xDC00, 'C', 0xDBFF})
                                << QStringLiteral("ABC");
    QTest::newRow("nothing but controls") << QStringLiteral("\x01\r\n\x1b") << QString();
    // Trimming has to follow the removal: done first, it would stop at 0x202E and 0x202C and leave
    // " A ".
    QTest::newRow("blanks inside controls")
        << units({0x202E, ' ', 'A', ' ', 0x202C, '\n'}) << QStringLiteral("A");
    QTest::newRow("empty") << QString() << QString();

    // The length: 200 UTF-16 units, as the progress window's own name field counts them.
    const QString a200(200, QLatin1Char('a'));
    QTest::newRow("200 kept") << a200 << a200;
    QTest::newRow("201 cut") << a200 + QStringLiteral("b") << a200;
    QTest::newRow("a pair ending at 200") << a200.left(198) + kSmile << a200.left(198) + kSmile;
    // 199 + 2 units make 201; a plain cut at 200 would keep half the pair, so 199 remain.
    QTest::newRow("a pair across 200, left out") << a200.left(199) + kSmile << a200.left(199);
    // The cut leaves a blank as unit 200, which must be trimmed too, or a second cleaning would
    // change the name.
    QTest::newRow("a blank at the cut") << a200.left(199) + QStringLiteral(" b") << a200.left(199);
    // 400 units are typed; cutting before the removal would leave only 100 letters.
    QTest::newRow("counted after the removal") << QStringLiteral("a\x01").repeated(200) << a200;
    QTest::newRow("counted after the trim")
        << QStringLiteral("   ") + a200 + QStringLiteral("  ") << a200;
}

void StoredNameTest::cleaned() {
    QFETCH(QString, typed);
    // QTEST fetches the expected value from the "stored" column itself.
    QTEST(storedName(typed), "stored");
}

void StoredNameTest::cleaningTwiceChangesNothing() {
    QFETCH(QString, stored);
    QCOMPARE(storedName(stored), stored);
}

// Who a pupil is, as the progress window groups sessions and --forget-pupil finds them.
void StoredNameTest::samePupil_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("blanks around") << QStringLiteral("  ben ") << QStringLiteral("Ben") << true;
    QTest::newRow("capitals") << QStringLiteral("BEN") << QStringLiteral("Ben") << true;
    QTest::newRow("as typed") << QStringLiteral("Ben") << QStringLiteral("ben") << true;
    // Four units against three: the key has to bring both spellings to one form.
    QTest::newRow("combining accent against the accented letter")
        << QStringLiteral("Be\u0301n") << QStringLiteral("Bén") << true;
    QTest::newRow("capital accented letter, decomposed")
        << QStringLiteral("BE\u0301N") << QStringLiteral("bén") << true;
    QTest::newRow("a tab inside") << QStringLiteral("Be\tn") << QStringLiteral("Ben") << true;
    QTest::newRow("a line break inside")
        << QStringLiteral("Be\nn") << QStringLiteral("Ben") << true;
    // Case folding takes both Σ and the final ς to σ; lowercasing letter by letter would leave ς
    // different.
    QTest::newRow("final sigma folds")
        << QStringLiteral("ΝΊΚΟΣ") << QStringLiteral("Νίκος") << true;
    QTest::newRow("the accent matters") << QStringLiteral("Ben") << QStringLiteral("Bén") << false;
    QTest::newRow("a blank inside matters")
        << QStringLiteral("Ben A") << QStringLiteral("BenA") << false;
    QTest::newRow("no name") << QStringLiteral(" \t ") << QString() << true;
}

void StoredNameTest::samePupil() {
    QFETCH(QString, typed);
    QFETCH(QString, other);
    QFETCH(bool, same);
    // Compares whether the keys are equal, not their text, so rows can also demand a difference.
    QCOMPARE(pupilKey(typed) == pupilKey(other), same);
}

QTEST_APPLESS_MAIN(StoredNameTest)
#include "tst_storedname.moc"
