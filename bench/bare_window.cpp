// The floor for the start-up benchmark: the least a Qt 6 Widgets program does to put up a window
// with a menu bar, of the welcome screen's size. It quits once its first frame has been painted,
// so the benchmark can also run it by hand without stopping it.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

namespace {

// The welcome screen's client area (9510 × 6630 twips at 15 twips a pixel).
constexpr int kClientWidth = 634;
constexpr int kClientHeight = 442;

class QuitOnFirstPaint final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // After the frame has gone to the display, not inside its paint.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), qApp, &QCoreApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("About"));

    auto* client = new QWidget(&window);
    client->setFixedSize(kClientWidth, kClientHeight);
    QPalette navy = client->palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    client->setPalette(navy);
    client->setAutoFillBackground(true);
    window.setCentralWidget(client);

    QuitOnFirstPaint quitter;
    client->installEventFilter(&quitter);
    window.show();
    return QApplication::exec();
}
