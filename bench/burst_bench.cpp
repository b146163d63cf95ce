// Times the NEXT QUESTION drawing burst on a window of the drill screen's size and sets it
// against one plain repaint of the same window measured in the same run, so the figures carry
// over between machines. Two ways of making the burst visible are timed:
//   per shape: after each shape, repaint the rects it touched;
//   per frame: collect the touched area and repaint its bounding rect once a 60 Hz frame has
//              passed (and at the end), which looks the same to the pupil.
// Run: ./burst_bench (offscreen unless QT_QPA_PLATFORM says otherwise).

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
constexpr qint64 kFrameNs = 1'000'000'000 / 60;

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

enum class Showing { PerShape, PerFrame, NotAtAll };

// Stands in for the drill screen: a drawing layer under a dozen child controls placed like
// its question, answer labels, buttons and caption panel.
class DrillLikeWindow final : public QWidget {
public:
    DrillLikeWindow() : layer_(kWidth, kHeight, QImage::Format_RGB32) {
        setFixedSize(kWidth, kHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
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
        (new QLabel(QStringLiteral("28 ÷ 7"), this))->setGeometry(80, 40, 470, 80);
        const QList<QPoint> buttons{{28, 168}, {28, 252}, {336, 168}, {336, 252}};
        for (const QPoint& at : buttons)
            (new QPushButton(QStringLiteral("A"), this))->setGeometry(QRect(at, QSize(49, 49)));
        (new QPushButton(QStringLiteral("NEXT QUESTION"), this))->setGeometry(40, 380, 200, 40);
        (new QPushButton(QStringLiteral("EXIT"), this))->setGeometry(400, 380, 150, 40);
        (new QPushButton(QStringLiteral("Question 1 of 50"), this))->setGeometry(220, 10, 190, 24);
    }

    void clear() { layer_.fill(QColor(0, 0, 128)); }

    void drawBurst(const numbrook::Burst& burst, Showing showing) {
        QElapsedTimer sinceShown;
        sinceShown.start();
        QRegion pending;
        for (const numbrook::BurstShape& shape : burst.shapes) {
            QRegion touched;
            {
                QPainter painter(&layer_);
                touched = numbrook::paintBurstShape(painter, shape, burst.lineWidth);
            }
            touched &= rect();
            if (showing == Showing::PerShape) {
                for (const QRect& part : touched)
                    repaint(part);
            } else if (showing == Showing::PerFrame) {
                pending |= touched.boundingRect();
                if (sinceShown.nsecsElapsed() >= kFrameNs) {
                    repaint(pending.boundingRect());
                    pending = QRegion();
                    sinceShown.restart();
                }
            }
        }
        if (!pending.isEmpty())
            repaint(pending.boundingRect());
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        for (const QRect& part : event->region())
            painter.drawImage(part, layer_, part);
    }

private:
    QImage layer_;
};

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double burstMs(DrillLikeWindow& window, const numbrook::Burst& burst, Showing showing) {
    window.clear();
    window.repaint();
    QElapsedTimer timer;
    timer.start();
    window.drawBurst(burst, showing);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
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

    std::printf("platform %s, window %d x %d px; unit = one plain repaint of the window "
                "(%.3f ms here); medians of %d bursts\n\n",
                qPrintable(QApplication::platformName()), kWidth, kHeight, plainMs,
                kRunsPerPattern);
    std::printf("%-20s | %-31s | %-9s | %-9s\n", "", "shown shape by shape", "per frame",
                "no showing");
    std::printf("%-7s %6s %5s | %11s %8s %10s | %9s | %9s\n", "pattern", "shapes", "width",
                "burst/plain", "burst ms", "shape/plain", "burst/plain", "burst/plain");

    double slowestMs = 0;
    double slowestRatio = 0;
    for (int pattern = 0; pattern < numbrook::kBurstPatterns; ++pattern) {
        PatternRandom random(pattern);
        std::vector<double> perShape;
        std::vector<double> perFrame;
        std::vector<double> paintingOnly;
        numbrook::Burst burst;
        for (int run = 0; run < kRunsPerPattern; ++run) {
            burst = numbrook::makeBurst(random, 4);
            perShape.push_back(burstMs(window, burst, Showing::PerShape));
            perFrame.push_back(burstMs(window, burst, Showing::PerFrame));
            paintingOnly.push_back(burstMs(window, burst, Showing::NotAtAll));
        }
        const double shownMs = medianOf(perShape);
        const auto shapes = static_cast<double>(burst.shapes.size());
        slowestMs = std::max(slowestMs, shownMs);
        slowestRatio = std::max(slowestRatio, shownMs / plainMs);
        std::printf("%-7d %6zu %5d | %11.1f %8.2f %10.3f | %11.1f | %11.1f\n", pattern,
                    burst.shapes.size(), burst.lineWidth, shownMs / plainMs, shownMs,
                    shownMs / shapes / plainMs, medianOf(perFrame) / plainMs,
                    medianOf(paintingOnly) / plainMs);
    }
    std::printf("\nslowest burst shown shape by shape: %.1f plain repaints, %.2f ms = %.0f%% of "
                "the 100 ms aim\n",
                slowestRatio, slowestMs, slowestMs);
    return 0;
}
