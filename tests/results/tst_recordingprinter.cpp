// The recording printer is what the results screen's tests read the certificate from, so it
// must report what the window showed, whether or not the window itself is on screen.

#include "RecordingPrinter.h"
#include "controls/SSPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

class RecordingPrinterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordsTheShownTextsAndWhatWasHidden_data();
    void recordsTheShownTextsAndWhatWasHidden();
};

void RecordingPrinterTest::recordsTheShownTextsAndWhatWasHidden_data() {
    // Both rows run the same window and expect the same record, so the recorder can't go by
    // whether a widget is on screen: in the second row no widget is.
    QTest::addColumn<bool>("windowShown");
    QTest::newRow("window on screen") << true;
    QTest::newRow("window never shown") << false;
}

void RecordingPrinterTest::recordsTheShownTextsAndWhatWasHidden() {
    QFETCH(bool, windowShown);
    QWidget window;
    window.resize(640, 456);
    auto* name = new SSPanel(&window);
    name->setObjectName(QStringLiteral("Panel3D7"));
    name->setText(QStringLiteral("JANE DOE"));
    auto* print = new SSPanel(&window);
    print->setObjectName(QStringLiteral("Panel3D3"));
    print->setText(QStringLiteral("PRINT"));
    // hide() marks this panel itself as hidden. The other children are not marked, even while the
    // window has never been shown, and the test depends on that difference.
    print->hide();
    auto* label = new QLabel(QStringLiteral("YOU MADE 85%, YOUR GRADE IS:"), &window);
    label->setObjectName(QStringLiteral("Label1"));
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    button->setObjectName(QStringLiteral("Button1"));
    // This label has no object name. The texts are compared as a whole map, so an entry for it
    // under an empty key would fail the test.
    new QLabel(QStringLiteral("unnamed"), &window);
    if (windowShown)
        window.show();

    RecordingPrinter printer;
    const PrintOutcome outcome = printer.printClientArea(window);

    QCOMPARE(outcome.kind, PrintOutcome::Kind::Printed);
    QCOMPARE(printer.pages.size(), std::size_t(1));
    const PrintedPage& page = printer.pages.front();
    // Panel3D3 is absent on purpose: a hidden widget's text must not count as printed, and its
    // name has to turn up in page.hidden instead.
    const QMap<QString, QString> expectedTexts{
        {QStringLiteral("Panel3D7"), QStringLiteral("JANE DOE")},
        {QStringLiteral("Label1"), QStringLiteral("YOU MADE 85%, YOUR GRADE IS:")},
        {QStringLiteral("Button1"), QStringLiteral("OK")},
    };
    QCOMPARE(page.texts, expectedTexts);
    QCOMPARE(page.hidden, QSet<QString>{QStringLiteral("Panel3D3")});
    QVERIFY(page.shown.contains(QStringLiteral("Panel3D7")));
    // The page image must have the client area set by resize() above, even in the row where the
    // window was never laid out on screen.
    QCOMPARE(page.image.size(), QSize(640, 456));
}

QTEST_MAIN(RecordingPrinterTest)
#include "tst_recordingprinter.moc"
