#pragma once

#include <cstdio>
#include <string>

namespace numbrook::bench {

// Every benchmark closes with one line like this per figure; scripts/bench.sh gathers them into
// its table. Tab-separated: benchmark, ratio, what it is measured against, the figures behind
// it, the aim and whether the aim was met.
inline void printRatio(const std::string& benchmark, double ratio, const std::string& against,
                       const std::string& figures, const std::string& aim,
                       const std::string& verdict) {
    std::printf("RATIO\t%s\t%.2fx\t%s\t%s\t%s\t%s\n", benchmark.c_str(), ratio, against.c_str(),
                figures.c_str(), aim.c_str(), verdict.c_str());
    std::fflush(stdout);
}

inline std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

inline const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

} // namespace numbrook::bench
