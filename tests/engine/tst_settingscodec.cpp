#include "engine/SettingsCodec.h"

#include <QTest>
#include <cmath>
#include <random>

using namespace numbrook;

class TestSettingsCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void encode_data() {
        QTest::addColumn<double>("smallest");
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("count");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("defaults") << 1.0 << 9.0 << 50.0 << QByteArray("1,9,50\r\n");
        QTest::newRow("dialog answers 20, 5, 10")
            << 5.0 << 20.0 << 10.0 << QByteArray("5,20,10\r\n");
        QTest::newRow("smallest above largest keeps its place")
            << 10.0 << 2.0 << 5.0 << QByteArray("10,2,5\r\n");
        QTest::newRow("negatives and zero") << -999.0 << -0.0 << 1.0 << QByteArray("-999,0,1\r\n");
        QTest::newRow("fraction with a point")
            << 0.5 << 2000.0 << 30.0 << QByteArray("0.5,2000,30\r\n");
    }

    void encode() {
        QFETCH(double, smallest);
        QFETCH(double, largest);
        QFETCH(double, count);
        QFETCH(QByteArray, bytes);

        QCOMPARE(encodeSettings({smallest, largest, count}), bytes);
        const auto back = decodeSettings(bytes);
        QVERIFY(back);
        QCOMPARE(back->smallest, smallest);
        QCOMPARE(back->largest, largest);
        QCOMPARE(back->count, count);
    }

    void decode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("smallest");
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("count");

        const auto ok = [](const char* name, const QByteArray& bytes, double s, double l,
                           double c) { QTest::newRow(name) << bytes << true << s << l << c; };
        const auto bad = [](const char* name, const QByteArray& bytes) {
            QTest::newRow(name) << bytes << false << 0.0 << 0.0 << 0.0;
        };

        ok("as written", "1,9,50\r\n", 1, 9, 50);
        ok("hand-edited wide range", "0,2000,30\r\n", 0, 2000, 30);
        ok("count as it stands", "1,9,70\r\n", 1, 9, 70);
        ok("LF only", "4,6,12\n", 4, 6, 12);
        ok("CR only", "4,6,12\r", 4, 6, 12);
        ok("no line end", "4,6,12", 4, 6, 12);
        ok("blanks around values", "  3 ,\t8 ,  12  \r\n", 3, 8, 12);
        ok("values after the third", "1,9,50,77,abc\r\n", 1, 9, 50);
        ok("further lines", "2,3,4\r\nx\r\n5,6,7\r\n", 2, 3, 4);
        ok("one value a line", "2\r\n3\n4\r\n", 2, 3, 4);
        ok("fractions and signs", "-12.5,+3,1e1\r\n", -12.5, 3, 10);
        ok("limits of the storable range", "-10000000,10000000,50\r\n", -1e7, 1e7, 50);
        ok("UTF-8 byte-order mark",
           "\xEF\xBB\xBF"
           "1,9,50\r\n",
           1, 9, 50);

        bad("empty", "");
        bad("two values", "3,8\r\n");
        bad("two values without line end", "3,8");
        bad("empty third value", "1,9,\r\n");
        bad("empty middle value", "1,,9,50\r\n");
        bad("blank line first", "\r\n1,9,50\r\n");
        bad("word in first place", "a,9,50\r\n");
        bad("word in third place", "1,9,abc\r\n");
        bad("semicolons", "1;9;50\r\n");
        bad("nan", "1,nan,50\r\n");
        bad("infinity", "inf,9,50\r\n");
        bad("overflow", "1,1e999,50\r\n");
        bad("beyond the storable range", "1,10000001,50\r\n");
        bad("below the storable range", "-10000000.5,9,50\r\n");
        bad("huge count", "1,9,1e9\r\n");
        bad("binary", QByteArray("\x00\xff\x01,\x80,9", 8));
        bad("NUL inside a number", QByteArray("1\x00"
                                              "2,9,50\r\n",
                                              9));
    }

    void decode() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);

        const auto settings = decodeSettings(bytes);
        QCOMPARE(settings.has_value(), readable);
        if (!readable)
            return;
        QTEST(settings->smallest, "smallest");
        QTEST(settings->largest, "largest");
        QTEST(settings->count, "count");
    }

    // Whatever lies in the file, a result is either refused or three finite values within the
    // storable range, since the pool builder computes with them as they stand.
    void arbitraryBytesGiveStorableValuesOrNothing() {
        std::mt19937 engine(20261222);
        const QByteArray alphabet("0123456789,,\r\n .-+eE\t\xff\x00xinf", 25);
        for (int round = 0; round < 5000; ++round) {
            QByteArray bytes;
            const int length = static_cast<int>(engine() % 24);
            for (int i = 0; i < length; ++i)
                bytes.append(alphabet[static_cast<qsizetype>(engine() % alphabet.size())]);
            const auto settings = decodeSettings(bytes);
            if (!settings)
                continue;
            for (double v : {settings->smallest, settings->largest, settings->count})
                QVERIFY2(std::isfinite(v) && std::fabs(v) <= kLargestStoredMagnitude,
                         bytes.toHex().constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingsCodec)
#include "tst_settingscodec.moc"
