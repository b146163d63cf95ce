#include "controls/Colours.h"
#include "controls/PictureBox.h"
#include "controls/SSCheck.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"

#include <QTest>

using namespace numbrook;

namespace {

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive,
                                            QPalette::Disabled};

} // namespace

class TestColours : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void convertsEachChannel_data() {
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("navy") << 0 << 0 << 128 << QColor(0, 0, 128);
        QTest::newRow("pale yellow") << 255 << 255 << 192 << QColor(255, 255, 192);
        QTest::newRow("channels kept apart") << 128 << 2 << 4 << QColor(128, 2, 4);
    }
    void convertsEachChannel() {
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(QColor, expected);
        const QColor colour = toQColor(Rgb{red, green, blue});
        QCOMPARE(colour, expected);
        QCOMPARE(colour.alpha(), 255);
    }

    // A colour given to a control holds whether its window is active, inactive or the control
    // disabled, and leaves the roles set before it alone.
    void panelKeepsBothColoursInEveryGroup() {
        SSPanel panel;
        panel.setTextColour(QColor(255, 0, 0));
        panel.setBackColour(QColor(255, 255, 128));
        for (QPalette::ColorGroup group : kGroups) {
            QCOMPARE(panel.palette().color(group, QPalette::WindowText), QColor(255, 0, 0));
            QCOMPARE(panel.palette().color(group, QPalette::Window), QColor(255, 255, 128));
        }
        QCOMPARE(panel.textColour(), QColor(255, 0, 0));
        QCOMPARE(panel.backColour(), QColor(255, 255, 128));
    }

    void commandKeepsItsGreyFaceUnderATextColour() {
        SSCommand command;
        command.setTextColour(QColor(255, 255, 0));
        for (QPalette::ColorGroup group : kGroups) {
            QCOMPARE(command.palette().color(group, QPalette::Button), QColor(192, 192, 192));
            QCOMPARE(command.palette().color(group, QPalette::ButtonText), QColor(255, 255, 0));
        }
    }

    void checkHasAGreyFace() {
        SSCheck check;
        for (QPalette::ColorGroup group : kGroups)
            QCOMPARE(check.palette().color(group, QPalette::Button), QColor(192, 192, 192));
    }

    // Roles the control never set still follow its window.
    void unsetRolesStayInherited() {
        QWidget window;
        setPaletteColour(window, QPalette::WindowText, QColor(0, 0, 255));
        auto* box = new PictureBox(&window);
        box->setBackColour(QColor(255, 0, 255));
        QCOMPARE(box->backColour(), QColor(255, 0, 255));
        QCOMPARE(box->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        setPaletteColour(window, QPalette::WindowText, QColor(0, 128, 0));
        QCOMPARE(box->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QCOMPARE(box->palette().color(QPalette::Window), QColor(255, 0, 255));
    }
};

QTEST_MAIN(TestColours)
#include "tst_colours.moc"
