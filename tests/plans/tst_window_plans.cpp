#include "plans/WindowPlan.h"

#include <QTest>

using namespace numbrook;

namespace numbrook {
char* toString(const Rgb& c) {
    return qstrdup(QByteArray::number(c.red) + "," + QByteArray::number(c.green) + "," +
                   QByteArray::number(c.blue));
}
} // namespace numbrook

class TestWindowPlans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The dance and every new card move the answer labels home: the places the drill window
    // creates them at, and nowhere else.
    void answerLabelsStartAtTheirHomes_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("caption");
        QTest::newRow("A") << 1 << "Label2" << 1200 << 2520 << "A";
        QTest::newRow("B") << 2 << "Label3" << 1200 << 3780 << "B";
        QTest::newRow("C") << 3 << "Label4" << 5820 << 2520 << "C";
        QTest::newRow("D") << 4 << "Label5" << 5820 << 3780 << "D";
    }

    void answerLabelsStartAtTheirHomes() {
        QFETCH(int, position);
        QFETCH(QString, label);
        QFETCH(int, left);
        QFETCH(int, top);
        const TwipPosition home = kAnswerLabelHomes.at(static_cast<std::size_t>(position - 1));
        QCOMPARE(home.left, left);
        QCOMPARE(home.top, top);
        const ControlPlan& plan = controlPlan(drillLayout(), label);
        QCOMPARE(plan.left, left);
        QCOMPARE(plan.top, top);
        QCOMPARE(plan.width, 3075);
        QCOMPARE(plan.height, 735);
        QTEST(plan.text, "caption");
    }

    // Front to back: D, C, B, A, each in front of the question label.
    void answerLabelsLieFrontToBackFromD() {
        QStringList order;
        for (const ControlPlan& c : drillLayout().controls) {
            if (c.kind == ControlKind::Label)
                order << c.name;
        }
        QCOMPARE(order, (QStringList{"Label1", "Label5", "Label4", "Label3", "Label2"}));
    }

    void questionCounterIsYellow() {
        const ControlPlan& counter = controlPlan(drillLayout(), QStringLiteral("Command3D7"));
        QVERIFY(counter.textColour.has_value());
        QCOMPARE(*counter.textColour, (Rgb{255, 255, 0}));
    }

    void paletteEntriesTheRulesName_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<Rgb>("colour");
        QTest::newRow("light blue") << int(kLightBlue) << Rgb{0, 0, 255};
        QTest::newRow("light red") << int(kLightRed) << Rgb{255, 0, 0};
        QTest::newRow("light magenta") << int(kLightMagenta) << Rgb{255, 0, 255};
        QTest::newRow("yellow") << int(kYellow) << Rgb{255, 255, 0};
        QTest::newRow("0 black") << 0 << Rgb{0, 0, 0};
        QTest::newRow("7 light grey") << 7 << Rgb{192, 192, 192};
        QTest::newRow("8 grey") << 8 << Rgb{128, 128, 128};
        QTest::newRow("15 white") << 15 << Rgb{255, 255, 255};
    }

    void paletteEntriesTheRulesName() {
        QFETCH(int, entry);
        QFETCH(Rgb, colour);
        QCOMPARE(paletteColour(entry), colour);
    }

    void twipsBecomeWholePixels_data() {
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("just under half a pixel") << 7.4 << 0;
        QTest::newRow("half a pixel rounds up") << 7.5 << 1;
        QTest::newRow("one pixel") << 15.0 << 1;
        QTest::newRow("a label's left") << 1200.0 << 80;
        QTest::newRow("the drill window's width") << 9495.0 << 633;
        QTest::newRow("negative half rounds away from zero") << -7.5 << -1;
        QTest::newRow("a face box's top") << -120.0 << -8;
    }

    void twipsBecomeWholePixels() {
        QFETCH(double, twips);
        QFETCH(int, pixels);
        QCOMPARE(twipsToPixels(twips), pixels);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlans)
#include "tst_window_plans.moc"
