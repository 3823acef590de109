// bench_web FILE [RUNS]: the web page's core for language A built
// natively, compiling FILE (UTF-8, as the page holds its source) as the
// page does at a keystroke, with the boxes the page starts with checked,
// RUNS times (5 by default); prints the median of the compilations in
// milliseconds. bench/web_budgets.mjs sets it beside the time the page's
// WebAssembly takes for the same call.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "WebTables.h"

extern "C" const TWebAnswer* web_compile(const char* utf8Source, int length, int boxes, int settled);

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_web FILE [RUNS]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "bench_web: %s cannot be read\n", argv[1]);
        return 1;
    }
    const int runs = argc > 2 ? std::max(std::atoi(argv[2]), 1) : 5;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto started = std::chrono::steady_clock::now();
        web_compile(source.data(), static_cast<int>(source.size()), wbDeleteConst | wbDeleteSame | wbOptimizeAsm, 1);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%.1f\n", times[times.size() / 2]);
    return 0;
}
