// Times the NEXT QUESTION drawing burst on a window of the drill screen's size, with every
// shape made visible by repainting just the area it touched, and sets it against one plain
// repaint of the same window measured in the same run, so the figures carry over between
// machines. Run: QT_QPA_PLATFORM=offscreen ./burst_bench (offscreen is the default here).

#include "drill/BurstPainter.h"
#include "drill/DrawingBurst.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 633;  // 9495 twips
constexpr int kHeight = 456; // 6840 twips
constexpr int kPlainRepaints = 200;
constexpr int kRunsPerPattern = 7;

// Deterministic draws, except that the first draw after a reseed picks the pattern under test.
class PatternRandom final : public numbrook::RandomSource {
public:
    explicit PatternRandom(int pattern) : pattern_(pattern) {}
    double uniform() override {
        if (patternNext_) {
            patternNext_ = false;
            return (pattern_ + 0.5) / numbrook::kBurstPatterns;
        }
        return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
    }
    void reseed() override { patternNext_ = true; }

private:
    int pattern_;
    bool patternNext_ = false;
    std::mt19937_64 engine_{20240601};
};

// Stands in for the drill screen: a drawing layer under a dozen child controls placed like
// its answer labels, buttons and face boxes.
class DrillLikeWindow final : public QWidget {
public:
    DrillLikeWindow() : layer_(kWidth, kHeight, QImage::Format_RGB32) {
        setFixedSize(kWidth, kHeight);
        clear();
        const QList<QPoint> labels{{80, 168}, {80, 252}, {388, 168}, {388, 252}};
        for (const QPoint& at : labels) {
            auto* label = new QLabel(QStringLiteral("123"), this);
            label->setGeometry(QRect(at, QSize(205, 49)));
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, QColor(255, 255, 128));
            label->setPalette(palette);
            label->setAutoFillBackground(true);
        }
        auto* question = new QLabel(QStringLiteral("28 ÷ 7"), this);
        question->setGeometry(80, 40, 470, 80);
        const QList<QPoint> buttons{{28, 168}, {28, 252}, {336, 168}, {336, 252}};
        for (const QPoint& at : buttons)
            (new QPushButton(QStringLiteral("A"), this))->setGeometry(QRect(at, QSize(49, 49)));
        (new QPushButton(QStringLiteral("NEXT QUESTION"), this))->setGeometry(40, 380, 200, 40);
        (new QPushButton(QStringLiteral("EXIT"), this))->setGeometry(400, 380, 150, 40);
        (new QPushButton(QStringLiteral("Question 1 of 50"), this))->setGeometry(220, 10, 190, 24);
    }

    void clear() { layer_.fill(QColor(0, 0, 128)); }

    // Draws each shape on the layer and shows it at once, as the drill screen does.
    void drawBurst(const numbrook::Burst& burst) {
        for (const numbrook::BurstShape& shape : burst.shapes) {
            QRegion touched;
            {
                QPainter painter(&layer_);
                touched = numbrook::paintBurstShape(painter, shape, burst.lineWidth);
            }
            touched &= rect();
            if (!touched.isEmpty())
                repaint(touched);
        }
    }

    // The same burst drawn on the layer alone, for the share that painting takes.
    void paintOnly(const numbrook::Burst& burst) {
        QPainter painter(&layer_);
        for (const numbrook::BurstShape& shape : burst.shapes)
            numbrook::paintBurstShape(painter, shape, burst.lineWidth);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.drawImage(event->rect(), layer_, event->rect());
    }

private:
    QImage layer_;
};

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    DrillLikeWindow window;
    window.show();
    QApplication::processEvents();

    QElapsedTimer timer;
    for (int warmUp = 0; warmUp < 20; ++warmUp)
        window.repaint();
    timer.start();
    for (int i = 0; i < kPlainRepaints; ++i)
        window.repaint();
    const double plainMs = static_cast<double>(timer.nsecsElapsed()) / 1e6 / kPlainRepaints;

    std::printf("platform %s, window %d x %d px, one plain repaint %.3f ms (median of %d bursts "
                "per pattern below)\n\n",
                qPrintable(QApplication::platformName()), kWidth, kHeight, plainMs,
                kRunsPerPattern);
    std::printf("%-7s %6s %6s %11s %12s %13s %12s\n", "pattern", "shapes", "width", "burst ms",
                "burst/plain", "shape/plain", "paint share");

    double slowestMs = 0;
    for (int pattern = 0; pattern < numbrook::kBurstPatterns; ++pattern) {
        PatternRandom random(pattern);
        std::vector<double> shownMs;
        std::vector<double> paintMs;
        numbrook::Burst burst;
        for (int run = 0; run < kRunsPerPattern; ++run) {
            burst = numbrook::makeBurst(random, 4);
            window.clear();
            window.repaint();
            timer.start();
            window.drawBurst(burst);
            shownMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

            window.clear();
            timer.start();
            window.paintOnly(burst);
            paintMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        const double burstMs = medianOf(shownMs);
        const auto shapes = static_cast<double>(burst.shapes.size());
        slowestMs = std::max(slowestMs, burstMs);
        std::printf("%-7d %6zu %6d %11.2f %12.1f %13.3f %11.0f%%\n", pattern, burst.shapes.size(),
                    burst.lineWidth, burstMs, burstMs / plainMs, burstMs / shapes / plainMs,
                    100 * medianOf(paintMs) / burstMs);
    }
    std::printf("\nslowest burst %.2f ms = %.1f plain repaints = %.0f%% of the 100 ms aim\n",
                slowestMs, slowestMs / plainMs, slowestMs);
    return 0;
}
