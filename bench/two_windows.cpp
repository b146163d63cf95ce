// The floor of the start-up benchmark: the least a Qt 6 Widgets program does to put up the same
// two windows as the first screen. A captionless full-screen window filled with the backdrop's
// grey; centred on it a window with the welcome screen's client area (9510 × 6630 twips, 634 ×
// 442 pixels), a menu bar of the same three top-level entries, and one widget that fills a
// yellow rectangle and draws one bold 48-point serif word. Nothing else: no pictures, no 3-D
// controls, no other fonts. It runs until it is killed, like the program; "E&xit" ends it when
// it is run by hand.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kClientWidth = 634;
constexpr int kClientHeight = 442;

class Word final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(255, 255, 0));
        QFont serif(QStringLiteral("Liberation Serif"));
        serif.setPointSize(48);
        serif.setBold(true);
        painter.setFont(serif);
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Numbrook"));
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    // The backdrop's grey is the default palette's window colour: it sets none of its own.
    QWidget backdrop(nullptr, Qt::Window | Qt::FramelessWindowHint);
    backdrop.setWindowTitle(QString());
    backdrop.setGeometry(backdrop.screen()->geometry());
    backdrop.show();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("two bare windows"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("Exit"));
    file->addAction(QStringLiteral("E&xit"), qApp, &QCoreApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("Help"));
    window.menuBar()->addAction(QStringLiteral("Continue"));
    auto* word = new Word(&window);
    word->setFixedSize(kClientWidth, kClientHeight);
    window.setCentralWidget(word);
    window.adjustSize();
    window.move(window.screen()->geometry().center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
