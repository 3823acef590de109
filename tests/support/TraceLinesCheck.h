// The trace page's lines as a timeline makes them again from its records,
// against the lines the tracers write while the source is scanned and
// parsed: the same bytes, line by line, and the widest line found without
// writing them the widest there is; each reduction's node is said to be
// made by its step.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Compile.h"
#include "Cp1251.h"
#include "show/Timeline.h"
#include "show/TraceText.h"
#include "StringList.h"

// "" when every line agrees, or what differs first.
inline std::string TraceLinesDiffer(const std::string& text, const TCompileOptions& given = {}) {
    rtl::TStringList source;
    source.SetText(text);
    std::vector<std::string> traced[3];
    {
        TScanTraceLines scan([&](const std::string& line) { traced[0].push_back(line); });
        TParseTraceLines parse([&](const std::string& line) { traced[1].push_back(line); });
        TCompileOptions options = given;
        options.ScanTrace = &scan;
        options.ParseTrace = &parse;
        options.StopAfter = TStage::Tree;
        try {
            Compile(source, options);
        } catch (const std::exception&) {
            // A constant too large: the traces stop where the scan did.
        }
    }
    std::shared_ptr<const TCompilation> c;
    try {
        c = CompileForTimeline(source, given);
    } catch (const std::exception&) {
        return "";
    }
    if (c->Reached >= TStage::Triads) TriadBuildLines(*c, [&](const std::string& line) { traced[2].push_back(line); });
    const TTimeline timeline(c, source, given, {}, nullptr, 0);
    const TPhase phases[] = {TPhase::Scan, TPhase::Parse, TPhase::Triads};
    for (int t = 0; t < 3; ++t) {
        const long start = timeline.PhaseStart(phases[t]);
        const long count = timeline.PhaseEnd(phases[t]) - start;
        const std::string phase = PhaseName(phases[t]);
        if (count != static_cast<long>(traced[t].size()))
            return phase + ": " + std::to_string(count) + " steps, " + std::to_string(traced[t].size()) + " lines";
        size_t widest = 0;
        for (long k = 0; k < count; ++k) {
            const std::string line = timeline.TraceLine(start + k);
            if (line != traced[t][static_cast<size_t>(k)])
                return phase + " line " + std::to_string(k + 1) + ": " + rtl::Cp1251ToUtf8(line) + " <> " +
                       rtl::Cp1251ToUtf8(traced[t][static_cast<size_t>(k)]);
            widest = std::max(widest, line.size());
        }
        // A reduction's node is made by that step, as the tree's links go back.
        for (long k = 0; phases[t] == TPhase::Parse && k < count; ++k)
            if (const int node = timeline.Place(start + k).Node; node >= 0 && timeline.ReducingStep(node) != k)
                return "parse step " + std::to_string(k + 1) + " made node " + std::to_string(node) + ", which step " +
                       std::to_string(timeline.ReducingStep(node) + 1) + " is said to make";
        const long at = timeline.WidestTraceLine(phases[t]);
        if ((at < 0) != (count == 0) || (at >= 0 && traced[t][static_cast<size_t>(at)].size() != widest))
            return phase + ": the widest line is not " + std::to_string(at + 1);
    }
    return "";
}
