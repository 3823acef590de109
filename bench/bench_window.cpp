// bench_window [--no-links] [LINES]: the window of Tarvek, offscreen (with
// the links between its pages, or without them), on a generated
// source of LINES lines (default 100,000): the time from the click on
// BtnLoad until every view shows its stage, and then until each page has
// been drawn; then the stepping bar: its first move, which makes the
// steps, and moves to steps chosen at random, each until the window has
// been drawn, with the memory the steps' records take.
#include <malloc.h>
#include <sys/resource.h>

#include <QApplication>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>
#include <filesystem>
#include <fstream>

#include "FormTarvek.h"
#include "show/Timeline.h"
#include "show/TraceRows.h"
#include "LargePages.h"
#include "StagesWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

class TSilentMessages : public ui::TMessageService {
public:
    void Show(ui::TMessageKind, const std::string&) override {}
};

std::string Source(long lines) {
    std::string text = "prog\r\n";
    for (long i = 0; i < lines; ++i) {
        // Ten lexemes a line: a million for 100,000 lines.
        const std::string v = "v" + std::to_string(i % 97);
        text += (i % 2 ? v + " := (" + v + " + 1) - w;\r\n" : "if (" + v + " < 7) w := -" + v + ";\r\n");
    }
    return text + "CompileTest := 0 end.\r\n";
}

// The bytes malloc has handed out and not taken back: what a structure
// holds, unlike the resident size, which keeps what was freed.
double HeapMB() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1048576.0;
}

// The resident peak so far.
double PeakMB() {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    // As the window of tarvek does.
    rtl::MayRestartWithLargePages(argv, nullptr);
    const bool links = !(argc > 1 && std::string(argv[1]) == "--no-links");
    if (!links) --argc, ++argv;
    const long lines = argc > 1 ? std::atol(argv[1]) : 100000;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string path = (std::filesystem::temp_directory_path() / "bench_window.txt").string();
    std::ofstream(path, std::ios::binary) << Source(lines);

    TSilentMessages messages;
    TTarvekForm form({"tarvek"}, messages);
    form.LinkPages = links;
    form.FormCreate();
    qtui::TStagesWindow window(form, QSize(form.ClientWidth(), form.ClientHeight()));
    window.show();
    QApplication::processEvents();
    form.EditFile.SetText(path);

    // The compilation alone, for comparison with the click.
    auto t = Clock::now();
    const TSymbol* root = nullptr;
    form.CompileSource(path, "", "", root, false, true, true, true, true, true);
    std::printf("compile alone    %7.3f s\n", Since(t));

    t = Clock::now();
    form.Handle([&] { form.BtnLoad.Click(); });
    QApplication::processEvents();
    std::printf("click to views   %7.3f s  %d lexemes, %d tree nodes, peak %.1f MB\n", Since(t),
                form.Compiled->Lexemes.Count(), form.TreeSynt.Count(), PeakMB());
    auto* tabs = qobject_cast<QTabWidget*>(window.WidgetOf(form.PageControl1));
    const char* names[] = {"source", "lexemes", "tree", "triads", "commands", "run", "trace", "grammar"};
    for (int page = 0; page < tabs->count() && page < static_cast<int>(std::size(names)); ++page) {
        t = Clock::now();
        tabs->setCurrentIndex(page);
        window.grab();
        std::printf("page %-11s %7.3f s  peak %.1f MB\n", names[page], Since(t), PeakMB());
    }
    const double before = PeakMB();
    std::printf("peak memory      %7.1f MB\n", before);

    t = Clock::now();
    form.Handle([&] { form.BtnStepForward.Click(); });
    QApplication::processEvents();
    std::printf("first step       %7.3f s  %ld steps, records %.1f MB\n", Since(t), form.Steps.Timeline()->Count(),
                form.Steps.Timeline()->RecordBytes() / 1048576.0);
    std::mt19937 random(17);
    std::vector<double> times;
    double slowest[PhaseCount] = {}, making[PhaseCount] = {};
    for (int i = 0; i < 200; ++i) {
        const TTimeline& steps = *form.Steps.Timeline();
        const long step = std::uniform_int_distribution<long>(0, steps.Count() - 1)(random);
        const int phase = static_cast<int>(steps.Phase(step));
        t = Clock::now();
        ViewOfStep(steps, step, TLanguage::Russian);
        making[phase] = std::max(making[phase], Since(t) * 1000);
        t = Clock::now();
        form.Handle([&] { form.TrackSteps.MoveTo(step); });
        QApplication::processEvents();
        times.push_back(Since(t) * 1000);
        slowest[phase] = std::max(slowest[phase], times.back());
    }
    for (int phase = 0; phase < PhaseCount; ++phase)
        if (slowest[phase] > 0)
            std::printf("  %-10s slowest move %.1f ms, of which its view %.1f ms\n", PhaseName(static_cast<TPhase>(phase)),
                        slowest[phase], making[phase]);
    std::sort(times.begin(), times.end());
    std::printf("move to a step   median %.1f ms, 95%% %.1f ms, max %.1f ms\n", times[times.size() / 2],
                times[times.size() * 95 / 100], times.back());
    std::printf("peak memory      %7.1f MB after stepping (+%.1f MB)\n", PeakMB(), PeakMB() - before);

    // Scrolling the long views, as a student drags a bar: 100 jumps of each
    // to places chosen at random, each until the window is drawn.
    const std::pair<const ui::TControl*, const ui::TControl*> scrolled[] = {
        {&form.GridLex, &form.SheetLexems},     {&form.TreeSynt, &form.SheetSynt},
        {&form.ListTriadAll, &form.SheetTriad}, {&form.ListAsm, &form.SheetAsm},
        {&form.ListScanTrace, &form.SheetTrace}, {&form.ListParseTrace, &form.SheetTrace},
        {&form.ListTriadBuild, &form.SheetTrace}};
    for (const auto& [control, sheet] : scrolled) {
        tabs->setCurrentWidget(window.WidgetOf(*sheet));
        QApplication::processEvents();
        auto* view = qobject_cast<QAbstractScrollArea*>(window.WidgetOf(*control));
        if (!view) continue;
        QScrollBar* bar = view->verticalScrollBar();
        std::vector<double> jumps;
        for (int i = 0; i < 100; ++i) {
            const int to = std::uniform_int_distribution<int>(bar->minimum(), bar->maximum())(random);
            t = Clock::now();
            bar->setValue(to);
            QApplication::processEvents();
            window.grab();
            jumps.push_back(Since(t) * 1000);
        }
        std::sort(jumps.begin(), jumps.end());
        std::printf("  scroll %-14s %8d steps of its bar: median %.1f ms, max %.1f ms\n", control->Name.c_str(),
                    bar->maximum() + 1, jumps[jumps.size() / 2], jumps.back());
    }
    // Measured after the peaks above, which it would raise.
    // What a compilation as the window keeps it holds, and what its steps
    // hold beside it (made as the window makes them, without runs).
    {
        TCompileOptions options;
        options.DeleteConstTriads = options.DeleteSameTriads = true;
        double heap = HeapMB();
        const std::shared_ptr<const TCompilation> c = CompileForTimeline(form.ListIdents.Lines, options);
        const double compilation = HeapMB() - heap;
        heap = HeapMB();
        t = Clock::now();
        const auto steps = std::make_shared<const TTimeline>(c, form.ListIdents.Lines, options, TCommandLines{},
                                                             nullptr, 0);
        const double made = Since(t);
        std::printf("held             %7.1f MB a compilation, %.1f MB its steps (%.0f%%), made in %.3f s\n",
                    compilation, HeapMB() - heap, 100 * (HeapMB() - heap) / compilation, made);
        t = Clock::now();
        const TTraceRows rows(steps, true);
        std::printf("trace rows       %7.3f s  their widest lines found\n", Since(t));
    }

    form.Close();
    std::filesystem::remove(path);
    return 0;
}
