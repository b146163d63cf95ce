// The pool build (read the settings file, make 50 rows)
// against the cost of drawing its random numbers alone: the same number of uniform() calls on
// the program's own generator, measured in the same run. The ratio says how much the build
// spends beyond its draws (file reading, number formatting, the rows' texts).
// Run: pool_bench

#include "Ratio.h"
#include "engine/QuestionPool.h"
#include "engine/SessionSettingsStore.h"
#include "platform/ClockSeededRandom.h"
#include "platform/SettingsFile.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

using namespace numbrook;

namespace {

constexpr int kBuilds = 2001;
constexpr int kWarmUpBuilds = 200;

// The program's generator, counting what is asked of it.
class CountingRandom final : public RandomSource {
public:
    double uniform() override {
        ++draws;
        return inner_.uniform();
    }
    void reseed() override {
        ++reseeds;
        inner_.reseed();
    }
    long draws = 0;
    long reseeds = 0;

private:
    ClockSeededRandom inner_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Case {
    const char* label;
    QByteArray settings;
    OperationSet operations;
};

} // namespace

int main() {
    QTemporaryDir directory;
    if (!directory.isValid()) {
        std::fprintf(stderr, "pool_bench: no temporary directory\n");
        return 1;
    }
    const OperationSet kAllFour{Operation::Addition, Operation::Subtraction,
                                Operation::Multiplication, Operation::Division};
    const Case cases[] = {
        {"+ only, 1..9", "1,9,50\r\n", {Operation::Addition}},
        {"all four, 1..9", "1,9,50\r\n", kAllFour},
        {"all four, -999..999", "-999,999,50\r\n", kAllFour},
    };

    std::printf("pool build (50 rows, settings file in a temporary directory) against its random "
                "draws alone (ClockSeededRandom::uniform() as often); medians of %d\n\n",
                kBuilds);
    std::printf("%-20s %13s %8s %12s %12s %12s\n", "operations, range", "draws/build", "reseeds",
                "build us", "draws us", "build/draws");
    double worst = 0;
    double worstBuildUs = 0;
    double worstDrawUs = 0;
    for (const Case& c : cases) {
        SettingsFile file(directory.path());
        if (!file.write(c.settings, LinkHandling::Refuse).ok) {
            std::fprintf(stderr, "pool_bench: cannot write %s\n", qPrintable(file.path()));
            return 1;
        }
        CountingRandom random;
        ClockSeededRandom alone;
        std::vector<double> builds;
        std::vector<double> drawing;
        std::vector<double> draws;
        volatile double sink = 0;
        QElapsedTimer timer;
        // Each build is followed by its own draws alone, so both see the same state of the
        // machine; the first builds only warm up.
        for (int i = -kWarmUpBuilds; i < kBuilds; ++i) {
            const long before = random.draws;
            timer.start();
            const SessionSettings settings = LoadSessionSettings(file);
            const PoolBuild outcome =
                buildQuestionPool(c.operations, settings.smallest, settings.largest, random);
            const qint64 buildNs = timer.nsecsElapsed();
            if (!outcome.ok) {
                std::fprintf(stderr, "pool_bench: build failed: %s\n",
                             qPrintable(outcome.errorDescription));
                return 1;
            }
            const long drawn = random.draws - before;
            timer.start();
            double sum = 0;
            for (long d = 0; d < drawn; ++d)
                sum += alone.uniform();
            const qint64 drawNs = timer.nsecsElapsed();
            sink = sink + sum;
            if (i < 0)
                continue;
            builds.push_back(static_cast<double>(buildNs) / 1e3);
            drawing.push_back(static_cast<double>(drawNs) / 1e3);
            draws.push_back(static_cast<double>(drawn));
        }
        const double buildUs = median(builds);
        const double drawUs = median(drawing);
        if (buildUs / drawUs > worst) {
            worst = buildUs / drawUs;
            worstBuildUs = buildUs;
            worstDrawUs = drawUs;
        }
        std::printf("%-20s %13.0f %8.1f %12.2f %12.3f %12.1f\n", c.label, median(draws),
                    static_cast<double>(random.reseeds) / (kBuilds + kWarmUpBuilds), buildUs,
                    drawUs, buildUs / drawUs);
    }
    std::printf("\n");
    bench::printRatio("pool build, slowest case", worst, "its random draws alone",
                      bench::format("%.1f us against %.2f us", worstBuildUs, worstDrawUs),
                      "none set", "-");
    return 0;
}
