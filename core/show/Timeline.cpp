#include "show/Timeline.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "front/Trace.h"
#include "Language.h"
#include "show/StageLinks.h"
#include "show/StageRuns.h"
#include "show/StageText.h"
#include "show/TraceRows.h"
#include "SysUtils.h"

namespace {

constexpr const char* kPhaseNames[PhaseCount] = {"scan",      "parse",       "triads",   "fold",
                                                 "same",      "asm",         "run tree", "run triads",
                                                 "run fold",  "run same",    "run asm"};

// A triad's text on one line: its number, its operation and operands.
std::string TriadLine(const TTriad& triad, int index) {
    std::string text = TriadText(triad, index);
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

// A line of the output program as a command: its comment cut, blanks
// trimmed, two commands of one line joined by "; ".
std::string CommandText(std::string_view line) {
    std::string text;
    for (size_t start = 0; start <= line.size();) {
        size_t end = line.find("\r\n", start);
        if (end == std::string::npos) end = line.size();
        std::string command(line.substr(start, end - start));
        start = end + 2;
        if (const size_t brace = command.find('{'); brace != std::string::npos) command.resize(brace);
        std::replace(command.begin(), command.end(), '\t', ' ');
        command.erase(0, command.find_first_not_of(' ') == std::string::npos ? command.size() : command.find_first_not_of(' '));
        while (!command.empty() && command.back() == ' ') command.pop_back();
        if (command.empty()) continue;
        if (!text.empty()) text += "; ";
        text += command;
    }
    return text;
}

// A triad's operation and operands, without its number.
std::string TriadBody(const TTriad& triad, int index) {
    const std::string line = TriadLine(triad, index);
    const size_t colon = line.find(": ");
    return colon == std::string::npos ? line : line.substr(colon + 2);
}

// A rule as "E -> a := E".
std::string RuleLine(int rule) { return std::string(RuleName(rule)) + " -> " + SpacedRule(RuleTable(rule)); }

// Each character the scanner reads: where, what, and the automaton's move.
class TScanSteps : public TScanTracer {
public:
    TScanSteps(TLanguage language, const TStepSink& sink) : Language(language), Sink(sink) {}
    void Step(const TScanStep& step, const TLexList& list) override {
        std::string explain = rtl::Format(Tx(TText::TimelineScan, Language),
                                          {step.Line + 1, step.Pos, CharName(step.Char), std::string(step.Before),
                                           std::string(step.After)});
        for (int i = step.FirstLexeme; i < step.FirstLexeme + step.Lexemes; ++i) {
            const TLexem& lexem = list.GetLexem(i);
            explain += rtl::Format(Tx(TText::TimelineScanEmits, Language),
                                   {TranslatedText(LexKindName(lexem.Kind()), Language) + " " + LexemText(lexem, Language)});
        }
        Sink(TPhase::Scan, explain);
    }

private:
    std::string CharName(unsigned char c) const {
        if (c == ' ') return Tx(TText::TimelineBlank, Language);
        if (c == '\t') return Tx(TText::TimelineTab, Language);
        if (c < 32 || c >= 127) return rtl::Format(Tx(TText::TimelineCharCode, Language), {static_cast<int>(c)});
        return rtl::Format(Tx(TText::TimelineChar, Language), {std::string(1, static_cast<char>(c))});
    }
    const TLanguage Language;
    const TStepSink& Sink;
};

// Each step of the parser: the topmost terminal, the input, the matrix's
// relation between them and what the parser did.
class TParseSteps : public TParseTracer {
public:
    TParseSteps(TLanguage language, const TStepSink& sink) : Language(language), Sink(sink) {}
    void Step(const TParseStep& step) override {
        const std::string& top = LexKindText(step.Top);
        Top = top.empty() ? Tx(TText::GrammarMarker, Language) : top;
        Input = LexemText(*step.Input, Language);
        Relation = step.Relation;
    }
    void Shifted() override {
        Sink(TPhase::Parse, rtl::Format(Tx(TText::TimelineShift, Language), {Top, Input, RelationText()}));
    }
    void Reduced(int rule, const TSymbol&) override {
        Sink(TPhase::Parse,
             rtl::Format(Tx(TText::TimelineReduce, Language), {Top, Input, RelationText(), rule, RuleLine(rule)}));
    }
    void Stopped(const TLexem&) override {
        const std::string why = Tx(Relation == ' ' ? TText::TimelineNoRelation : TText::TimelineNoRule, Language);
        Sink(TPhase::Parse, rtl::Format(Tx(TText::TimelineStop, Language), {Top, Input, why}));
    }
    void Ended(const TSymbol* root, const TLexem* errorAt) override {
        Sink(TPhase::Parse, root || !errorAt ? Tx(TText::TimelineAccept, Language)
                                             : rtl::Format(Tx(TText::TimelineParseError, Language),
                                                           {SyntaxErrorText(*errorAt, Language)}));
    }

private:
    std::string RelationText() const {
        return Relation == ' ' ? Tx(TText::TimelineNoRelation, Language) : std::string(1, Relation);
    }
    const TLanguage Language;
    const TStepSink& Sink;
    std::string Top, Input;
    char Relation = ' ';
};

// The triads in the order of building, each with the node it came from.
void TriadSteps(const TCompilation& c, TLanguage language, const TStepSink& sink) {
    for (int i = 0; i < c.Built.Count(); ++i) {
        const std::string text = TriadLine(c.Built.Triad(i), i);
        const TSymbol* node = static_cast<size_t>(i) < c.TriadNodes.size() ? c.TriadNodes[static_cast<size_t>(i)] : nullptr;
        sink(TPhase::Triads, node ? rtl::Format(Tx(TText::TimelineTriad, language), {text, RuleLine(node->Rule()), node->Rule()})
                                  : rtl::Format(Tx(TText::TimelineTriadEnd, language), {text}));
    }
}

// A triad a pass kept, by its mark: with an operand changed (the pass's
// own words, changed), under a new number, or as it was.
std::string KeptLine(uint8_t mark, int number, int index, const TTriad& now, TText changed, TLanguage language) {
    switch (mark) {
    case pmChanged: return rtl::Format(Tx(changed, language), {number, index + 1, TriadBody(now, index)});
    case pmRenumbered: return rtl::Format(Tx(TText::TimelineRenumbered, language), {number, index + 1, TriadBody(now, index)});
    default: return rtl::Format(Tx(TText::TimelineKept, language), {number, TriadBody(now, index)});
    }
}

// What folding did to each triad as built, and what the removal of
// repeated operations did to each triad after folding.
// kept: the same source compiled with its C and same triads kept, which
// says the value of a triad that folding deleted, and which triad a
// deleted repeat repeated.
void FateSteps(const TCompilation& c, const TCompilation* kept, TLanguage language, const TStepSink& sink) {
    const TTriadLinks links(c);
    const std::vector<uint8_t> folded = PassMarks(c, links, 1), final = PassMarks(c, links, 2);
    if (folded.empty()) return;
    std::optional<TTriadLinks> keptLinks;
    if (kept) keptLinks.emplace(*kept);
    const auto value = [&](int b) {
        const int k = keptLinks ? keptLinks->InStage(1, b) : -1;
        return k >= 0 && kept->Folded.Triad(k).Kind == tdConst ? kept->Folded.Triad(k).ArgValue(1) : 0;
    };
    // The number after folding of the triad that the one built as b
    // repeats, from the removal that keeps its same triads; 0 for none.
    const auto sameAs = [&](int b) {
        const int k = keptLinks ? keptLinks->InStage(2, b) : -1;
        if (k < 0 || kept->Triads.Triad(k).Kind != tdSame) return 0;
        const int repeated = keptLinks->BuiltOf(2, kept->Triads.Triad(k).ArgValue(1));
        return links.InStage(1, repeated) + 1;
    };
    for (int b = 0; b < c.Built.Count(); ++b) {
        const int j = links.InStage(1, b);
        const int number = b + 1;
        if (j < 0) {
            // Folded and deleted: its value, from the folding that keeps it.
            sink(TPhase::Fold, rtl::Format(Tx(TText::TimelineFoldedDeleted, language), {number, value(b)}));
            continue;
        }
        const TTriad& now = c.Folded.Triad(j);
        const uint8_t mark = folded[static_cast<size_t>(j)];
        sink(TPhase::Fold, mark == pmFolded ? rtl::Format(Tx(TText::TimelineFolded, language), {number, now.ArgValue(1)})
                                            : KeptLine(mark, number, j, now, TText::TimelineOperandReplaced, language));
    }
    for (int f = 0; f < c.Folded.Count(); ++f) {
        const int s = links.InStage(2, links.BuiltOf(1, f));
        const int number = f + 1;
        if (s < 0) {
            const int earlier = sameAs(links.BuiltOf(1, f));
            sink(TPhase::Same, earlier > 0 ? rtl::Format(Tx(TText::TimelineSameAs, language), {number, earlier})
                                           : rtl::Format(Tx(TText::TimelineSameDeleted, language), {number}));
            continue;
        }
        const TTriad& now = c.Triads.Triad(s);
        const uint8_t mark = final[static_cast<size_t>(s)];
        sink(TPhase::Same, mark == pmRemoved ? rtl::Format(Tx(TText::TimelineSameAs, language),
                                                           {number, links.Previous(2, now.ArgValue(1)) + 1})
                                             : KeptLine(mark, number, s, now, TText::TimelineOperandEarlier, language));
    }
}

// The commands each triad of the final list made.
void CommandSteps(const TCompilation& c, const TCompileOptions& options, TLanguage language, const TStepSink& sink) {
    const std::vector<int32_t> lineTriads = CommandTriads(c, options.OptimizeAsm);
    if (lineTriads.empty()) return;
    std::vector<std::string> commands(static_cast<size_t>(c.Triads.Count()));
    std::vector<int> counts(commands.size(), 0);
    for (size_t line = 0; line < lineTriads.size() && line < static_cast<size_t>(c.Program.Count()); ++line) {
        const int32_t t = lineTriads[line];
        if (t < 0 || static_cast<size_t>(t) >= commands.size()) continue;
        const std::string command = CommandText(c.Program[static_cast<int>(line)]);
        if (command.empty()) continue;
        std::string& all = commands[static_cast<size_t>(t)];
        if (!all.empty()) all += "; ";
        all += command;
        ++counts[static_cast<size_t>(t)];
    }
    for (int t = 0; t < c.Triads.Count(); ++t)
        sink(TPhase::Asm, rtl::Format(Tx(TText::TimelineCommands, language),
                                      {TriadLine(c.Triads.Triad(t), t), counts[static_cast<size_t>(t)],
                                       commands[static_cast<size_t>(t)]}));
}

// The steps of one stage's run: where each is, and the values it gave.
// A step's line goes out when the next step comes, for a value may come
// after the step that starts it (a tree assigns once its operand is
// worked out).
class TRunSteps : public TRunWatcher {
public:
    TRunSteps(TPhase phase, const TTriadList* triads, const rtl::TStringList* program, TLanguage language,
              const TStepSink& sink)
        : Phase(phase), Triads(triads), Program(program), Language(language), Sink(sink) {}
    ~TRunSteps() override { Flush(); }
    TRunSteps(const TRunSteps&) = delete;
    TRunSteps& operator=(const TRunSteps&) = delete;

    void Step(int at, const TSymbol* node) override {
        Flush();
        if (node) {
            Pending = rtl::Format(Tx(TText::TimelineRunNode, Language), {RuleLine(node->Rule()), node->Rule()});
        } else if (Program) {
            Pending = rtl::Format(Tx(TText::TimelineRunCommand, Language), {at + 1, CommandText((*Program)[at])});
        } else {
            Pending = rtl::Format(Tx(TText::TimelineRunTriad, Language), {TriadLine(Triads->Triad(at), at)});
        }
        Started = true;
        Gave.clear();
    }
    void Assigned(std::string_view name, int32_t value) override {
        if (!Gave.empty()) Gave += ", ";
        Gave += std::string(name) + " = " + std::to_string(value);
    }

private:
    void Flush() {
        if (!Started) return;
        Sink(Phase, Gave.empty() ? Pending : Pending + rtl::Format(Tx(TText::TimelineRunGives, Language), {Gave}));
        Started = false;
    }
    const TPhase Phase;
    const TTriadList* Triads;
    const rtl::TStringList* Program;
    const TLanguage Language;
    const TStepSink& Sink;
    std::string Pending, Gave;
    bool Started = false;
};

}  // namespace

const char* PhaseName(TPhase phase) { return kPhaseNames[static_cast<int>(phase)]; }

std::unique_ptr<TCompilation> TimelineSteps(const rtl::TStringList& source, TCompileOptions options,
                                            const TStartValues* start, long maxSteps, TLanguage language,
                                            const TStepSink& sink) {
    TScanSteps scan(language, sink);
    TParseSteps parse(language, sink);
    options.ScanTrace = &scan;
    options.ParseTrace = &parse;
    options.KeepFrontEnd = true;
    options.KeepTriadStages = true;
    options.KeepLinks = true;
    options.Program = TProgramTarget::Lines;
    std::unique_ptr<TCompilation> c = Compile(source, options);
    if (c->Reached >= TStage::Triads && !c->TriadNodes.empty()) TriadSteps(*c, language, sink);
    if (!c->Succeeded()) return c;
    std::unique_ptr<TCompilation> kept;
    if (options.DeleteConstTriads || options.DeleteSameTriads) {
        TCompileOptions keep = options;
        keep.ScanTrace = nullptr;
        keep.ParseTrace = nullptr;
        keep.DeleteConstTriads = false;
        keep.DeleteSameTriads = false;
        keep.StopAfter = TStage::Same;
        kept = Compile(source, keep);
    }
    FateSteps(*c, kept.get(), language, sink);
    CommandSteps(*c, options, language, sink);
    if (!start) return c;
    const bool commands = c->Program.Count() > 0 && !CommandTriads(*c, options.OptimizeAsm).empty();
    std::unique_ptr<TRunSteps> watching;
    const TStageWatchers watch = [&](std::string_view stage) -> TRunWatcher* {
        watching.reset();  // the stage before ends its last step
        if (stage == "tree") watching = std::make_unique<TRunSteps>(TPhase::RunTree, nullptr, nullptr, language, sink);
        if (stage == "triads") watching = std::make_unique<TRunSteps>(TPhase::RunTriads, &c->Built, nullptr, language, sink);
        if (stage == "fold") watching = std::make_unique<TRunSteps>(TPhase::RunFold, &c->Folded, nullptr, language, sink);
        if (stage == "same") watching = std::make_unique<TRunSteps>(TPhase::RunSame, &c->Triads, nullptr, language, sink);
        if (stage == "asm") watching = std::make_unique<TRunSteps>(TPhase::RunAsm, nullptr, &c->Program, language, sink);
        return watching.get();
    };
    RunStages(*c, *start, maxSteps, commands ? TCommandLines{&c->Program, 0} : TCommandLines{}, watch);
    watching.reset();
    return c;
}

int DumpTimeline(const std::string& fileName, const TCompileOptions& options, const TStartValues* start) {
    TStageDump dump;
    rtl::TStringList source;
    if (const std::optional<int> failed = ReadDumpSource(fileName, source, dump)) return *failed;
    dump.Section("== timeline");
    long step = 0;
    const std::unique_ptr<TCompilation> c = TimelineSteps(
        source, options, start, kDefaultRunSteps, LanguageFromEnvironment(), [&](TPhase phase, const std::string& explain) {
            dump.Line(std::to_string(++step) + "\t" + PhaseName(phase) + "\t" + explain);
        });
    if (c->Succeeded()) {
        dump.Flush();
        return rtl::ExitDone;
    }
    const std::string where = ErrorLine(fileName, *c, source);
    std::fwrite(where.data(), 1, where.size(), stderr);
    return dump.Fail(c->Error.Message, rtl::ExitCompileError);
}
