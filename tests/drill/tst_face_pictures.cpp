#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

// The neutral and smiling faces shown over an answer button. The box behind a face shows its
// own colour through the corners, so they must stay transparent at every scale.
class TestFacePictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void faceLooksAsDescribed_data();
    void faceLooksAsDescribed();
};

void TestFacePictures::faceLooksAsDescribed_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QColor>("mouth");      // 16, 22 at 1×: the straight mouth's line
    QTest::addColumn<QColor>("belowMouth"); // 16, 25: inside an open smile

    const QColor black(0, 0, 0);
    const QColor red(255, 0, 0);
    const QColor yellow(255, 255, 0);
    for (int scale : {1, 2}) {
        QTest::addRow("neutral %d×", scale) << "face-neutral.svg" << scale << black << yellow;
        QTest::addRow("smiling %d×", scale) << "face-smiling.svg" << scale << red << red;
    }
}

void TestFacePictures::faceLooksAsDescribed() {
    QFETCH(QString, file);
    QFETCH(int, scale);
    QFETCH(QColor, mouth);
    QFETCH(QColor, belowMouth);

    QSvgRenderer renderer(QStringLiteral(NUMBROOK_PICTURES_DIR "/") + file);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), QSize(32, 32));

    QImage image(32 * scale, 32 * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    const auto at = [&](int x, int y) { return image.pixelColor(x * scale, y * scale); };

    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(at(corner.x(), corner.y()).alpha(), 0);
    QCOMPARE(at(16, 6), QColor(255, 255, 0)); // forehead
    QCOMPARE(at(11, 12), QColor(0, 0, 0));    // left eye
    QCOMPARE(at(21, 12), QColor(0, 0, 0));    // right eye
    QCOMPARE(at(16, 22), mouth);
    QCOMPARE(at(16, 25), belowMouth);
}

QTEST_MAIN(TestFacePictures)
#include "tst_face_pictures.moc"
