#include "show/Timeline.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <vector>

#include "common/Json.h"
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
        const size_t first = command.find_first_not_of(' ');
        command.erase(0, first == std::string::npos ? command.size() : first);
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
    TScanSteps(const TSourceSpans& spans, TLanguage language, const TStepSink& sink)
        : Spans(spans), Language(language), Sink(sink) {}
    void Step(const TScanStep& step, const TLexList& list) override {
        std::string explain = rtl::Format(Tx(TText::TimelineScan, Language),
                                          {step.Line + 1, step.Pos, CharName(step.Char), std::string(step.Before),
                                           std::string(step.After)});
        for (int i = step.FirstLexeme; i < step.FirstLexeme + step.Lexemes; ++i) {
            const TLexem& lexem = list.GetLexem(i);
            explain += rtl::Format(Tx(TText::TimelineScanEmits, Language),
                                   {TranslatedText(LexKindName(lexem.Kind()), Language) + " " + LexemText(lexem, Language)});
        }
        TStepPlace place;
        place.SourceStart = Spans.OffsetOf(step.Line, step.Pos);
        place.SourceLength = 1;
        if (step.Lexemes > 0) place.Lexeme = step.FirstLexeme;
        Sink(TPhase::Scan, explain, place);
    }

private:
    std::string CharName(unsigned char c) const {
        if (c == ' ') return Tx(TText::TimelineBlank, Language);
        if (c == '\t') return Tx(TText::TimelineTab, Language);
        if (c < 32 || c >= 127) return rtl::Format(Tx(TText::TimelineCharCode, Language), {static_cast<int>(c)});
        return rtl::Format(Tx(TText::TimelineChar, Language), {std::string(1, static_cast<char>(c))});
    }
    const TSourceSpans& Spans;
    const TLanguage Language;
    const TStepSink& Sink;
};

// Each step of the parser: the topmost terminal, the input, the matrix's
// relation between them and what the parser did. The steps wait in
// compact records until the tree is made, for a reduction points at the
// node it made, whose place in the tree is known only then; Give then
// hands them on with their lines.
class TParseSteps : public TParseTracer {
public:
    void Step(const TParseStep& step) override {
        Top = step.Top;
        Input = step.Input;
        Relation = step.Relation;
    }
    void Shifted() override { Records.push_back({Input, -1, Top, Relation, TAction::Shift}); }
    void Reduced(int rule, const TSymbol&) override { Records.push_back({Input, rule, Top, Relation, TAction::Reduce}); }
    void Stopped(const TLexem&) override { Records.push_back({Input, -1, Top, Relation, TAction::Stop}); }
    void Ended(const TSymbol* root, const TLexem* errorAt) override {
        Records.push_back({root ? nullptr : errorAt, -1, Top, ' ', root || !errorAt ? TAction::Accept : TAction::Error});
    }

    // The steps, each reduction with its node: nodes gives the tree's
    // nonterminals in the order the reductions made them (post-order) and
    // nodeIndex their places in the tree.
    void Give(const TCompilation& c, const TSourceSpans& spans, const std::vector<const TSymbol*>& reduced,
              const std::unordered_map<const TSymbol*, int>& nodeIndex, TLanguage language, const TStepSink& sink) {
        const TLexemeIndex lexemes(c.Lexemes);
        size_t reduction = 0;
        for (const TRecord& r : Records) {
            const std::string& topText = LexKindText(static_cast<TLexKind>(r.Top));
            const std::string top = topText.empty() ? Tx(TText::GrammarMarker, language) : topText;
            const std::string input = r.Input ? LexemText(*r.Input, language) : "";
            const std::string relation = r.Relation == ' ' ? Tx(TText::TimelineNoRelation, language) : std::string(1, r.Relation);
            TStepPlace place;
            if (r.Input) {
                place.Lexeme = lexemes.Of(r.Input);
                const TSourceSpan span = spans.Of(*r.Input);
                if (span.Start >= 0) place.SourceStart = span.Start, place.SourceLength = span.Length;
            }
            std::string explain;
            switch (r.Action) {
            case TAction::Shift: explain = rtl::Format(Tx(TText::TimelineShift, language), {top, input, relation}); break;
            case TAction::Reduce:
                explain = rtl::Format(Tx(TText::TimelineReduce, language), {top, input, relation, r.Rule, RuleLine(r.Rule)});
                if (reduction < reduced.size()) {
                    const auto at = nodeIndex.find(reduced[reduction]);
                    if (at != nodeIndex.end()) place.Node = at->second;
                }
                ++reduction;
                break;
            case TAction::Stop:
                explain = rtl::Format(Tx(TText::TimelineStop, language),
                                      {top, input, Tx(r.Relation == ' ' ? TText::TimelineNoRelation : TText::TimelineNoRule, language)});
                break;
            case TAction::Accept: explain = Tx(TText::TimelineAccept, language); break;
            case TAction::Error:
                explain = rtl::Format(Tx(TText::TimelineParseError, language), {SyntaxErrorText(*r.Input, language)});
                break;
            }
            sink(TPhase::Parse, explain, place);
        }
        Records.clear();
    }

private:
    enum class TAction : uint8_t { Shift, Reduce, Stop, Accept, Error };
    struct TRecord {
        const TLexem* Input;
        int Rule;
        int16_t Top;
        char Relation;
        TAction Action;
    };
    std::vector<TRecord> Records;
    int16_t Top = 0;
    const TLexem* Input = nullptr;
    char Relation = ' ';
};

// The tree's nonterminals in post-order (the order of the reductions that
// made them), and every node's place in the tree's pre-order.
void TreeOrders(const TCompilation& c, std::vector<const TSymbol*>& reduced,
                std::unordered_map<const TSymbol*, int>& nodeIndex) {
    if (!c.Root) return;
    const std::vector<TFlatNode> flat = FlatTree(*c.Root, TLexemeIndex(c.Lexemes));
    nodeIndex.reserve(flat.size());
    for (size_t i = 0; i < flat.size(); ++i) nodeIndex.emplace(flat[i].Symbol, static_cast<int>(i));
    reduced = ReductionOrder(*c.Root);
}

// The triads in the order of building, each with the node it came from.
void TriadSteps(const TCompilation& c, const std::unordered_map<const TSymbol*, int>& nodeIndex, TLanguage language,
                const TStepSink& sink) {
    for (int i = 0; i < c.Built.Count(); ++i) {
        const std::string text = TriadLine(c.Built.Triad(i), i);
        const TSymbol* node = static_cast<size_t>(i) < c.TriadNodes.size() ? c.TriadNodes[static_cast<size_t>(i)] : nullptr;
        TStepPlace place;
        place.Triad = i;
        if (const auto at = node ? nodeIndex.find(node) : nodeIndex.end(); at != nodeIndex.end()) place.Node = at->second;
        sink(TPhase::Triads,
             node ? rtl::Format(Tx(TText::TimelineTriad, language), {text, RuleLine(node->Rule()), node->Rule()})
                  : rtl::Format(Tx(TText::TimelineTriadEnd, language), {text}),
             place);
    }
}

// A step of a pass: the triad before it and after it.
TStepPlace PassPlace(TPhase phase, int before, int after) {
    TStepPlace place;
    (phase == TPhase::Fold ? place.Triad : place.Fold) = before;
    (phase == TPhase::Fold ? place.Fold : place.Same) = after;
    return place;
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
            sink(TPhase::Fold, rtl::Format(Tx(TText::TimelineFoldedDeleted, language), {number, value(b)}),
                 PassPlace(TPhase::Fold, b, -1));
            continue;
        }
        const TTriad& now = c.Folded.Triad(j);
        const uint8_t mark = folded[static_cast<size_t>(j)];
        sink(TPhase::Fold, mark == pmFolded ? rtl::Format(Tx(TText::TimelineFolded, language), {number, now.ArgValue(1)})
                                            : KeptLine(mark, number, j, now, TText::TimelineOperandReplaced, language),
             PassPlace(TPhase::Fold, b, j));
    }
    for (int f = 0; f < c.Folded.Count(); ++f) {
        const int s = links.InStage(2, links.BuiltOf(1, f));
        const int number = f + 1;
        if (s < 0) {
            const int earlier = sameAs(links.BuiltOf(1, f));
            sink(TPhase::Same,
                 earlier > 0 ? rtl::Format(Tx(TText::TimelineSameAs, language), {number, earlier})
                             : rtl::Format(Tx(TText::TimelineSameDeleted, language), {number}),
                 PassPlace(TPhase::Same, f, -1));
            continue;
        }
        const TTriad& now = c.Triads.Triad(s);
        const uint8_t mark = final[static_cast<size_t>(s)];
        sink(TPhase::Same, mark == pmRemoved ? rtl::Format(Tx(TText::TimelineSameAs, language),
                                                           {number, links.Previous(2, now.ArgValue(1)) + 1})
                                             : KeptLine(mark, number, s, now, TText::TimelineOperandEarlier, language),
             PassPlace(TPhase::Same, f, s));
    }
}

// The commands each triad of the final list made.
void CommandSteps(const TCompilation& c, const TCompileOptions& options, TLanguage language, const TStepSink& sink) {
    const std::vector<int32_t> lineTriads = CommandTriads(c, options.OptimizeAsm);
    if (lineTriads.empty()) return;
    std::vector<std::string> commands(static_cast<size_t>(c.Triads.Count()));
    std::vector<int> counts(commands.size(), 0), first(commands.size(), -1);
    for (size_t line = 0; line < lineTriads.size() && line < static_cast<size_t>(c.Program.Count()); ++line) {
        const int32_t t = lineTriads[line];
        if (t < 0 || static_cast<size_t>(t) >= commands.size()) continue;
        const std::string command = CommandText(c.Program[static_cast<int>(line)]);
        if (command.empty()) continue;
        std::string& all = commands[static_cast<size_t>(t)];
        if (!all.empty()) all += "; ";
        all += command;
        ++counts[static_cast<size_t>(t)];
        if (first[static_cast<size_t>(t)] < 0) first[static_cast<size_t>(t)] = static_cast<int>(line);
    }
    for (int t = 0; t < c.Triads.Count(); ++t) {
        TStepPlace place;
        place.Same = t;
        place.Command = first[static_cast<size_t>(t)];
        sink(TPhase::Asm,
             rtl::Format(Tx(TText::TimelineCommands, language),
                         {TriadLine(c.Triads.Triad(t), t), counts[static_cast<size_t>(t)], commands[static_cast<size_t>(t)]}),
             place);
    }
}

// The steps of one stage's run: where each is, and the values it gave.
// A step's line goes out when the next step comes, for a value may come
// after the step that starts it (a tree assigns once its operand is
// worked out).
class TRunSteps : public TRunWatcher {
public:
    TRunSteps(TPhase phase, const TTriadList* triads, const rtl::TStringList* program,
              const std::unordered_map<const TSymbol*, int>& nodeIndex, TLanguage language, const TStepSink& sink)
        : Phase(phase), Triads(triads), Program(program), NodeIndex(nodeIndex), Language(language), Sink(sink) {}
    ~TRunSteps() override { Flush(); }
    TRunSteps(const TRunSteps&) = delete;
    TRunSteps& operator=(const TRunSteps&) = delete;

    void Step(int at, const TSymbol* node) override {
        Flush();
        Place = {};
        if (node) {
            if (const auto found = NodeIndex.find(node); found != NodeIndex.end()) Place.Node = found->second;
        } else if (Program) {
            Place.Command = at;
        } else {
            (Phase == TPhase::RunTriads ? Place.Triad : Phase == TPhase::RunFold ? Place.Fold : Place.Same) = at;
        }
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
    void Assigned(std::string_view name, int32_t value, bool) override {
        if (!Gave.empty()) Gave += ", ";
        Gave += std::string(name) + " = " + std::to_string(value);
        Place.Values.emplace_back(name, value);
    }

private:
    void Flush() {
        if (!Started) return;
        Sink(Phase, Gave.empty() ? Pending : Pending + rtl::Format(Tx(TText::TimelineRunGives, Language), {Gave}), Place);
        Started = false;
    }
    const TPhase Phase;
    const TTriadList* Triads;
    const rtl::TStringList* Program;
    const std::unordered_map<const TSymbol*, int>& NodeIndex;
    const TLanguage Language;
    const TStepSink& Sink;
    TStepPlace Place;
    std::string Pending, Gave;
    bool Started = false;
};

}  // namespace

const char* PhaseName(TPhase phase) { return kPhaseNames[static_cast<int>(phase)]; }

std::unique_ptr<TCompilation> TimelineSteps(const rtl::TStringList& source, TCompileOptions options,
                                            const TStartValues* start, long maxSteps, TLanguage language,
                                            const TStepSink& sink) {
    const TSourceSpans spans(source);
    TScanSteps scan(spans, language, sink);
    TParseSteps parse;
    options.ScanTrace = &scan;
    options.ParseTrace = &parse;
    options.KeepFrontEnd = true;
    options.KeepTriadStages = true;
    options.KeepLinks = true;
    options.Program = TProgramTarget::Lines;
    std::unique_ptr<TCompilation> c = Compile(source, options);
    std::vector<const TSymbol*> reduced;
    std::unordered_map<const TSymbol*, int> nodeIndex;
    TreeOrders(*c, reduced, nodeIndex);
    parse.Give(*c, spans, reduced, nodeIndex, language, sink);
    if (c->Reached >= TStage::Triads && !c->TriadNodes.empty()) TriadSteps(*c, nodeIndex, language, sink);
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
        const auto make = [&](TPhase phase, const TTriadList* triads, const rtl::TStringList* program) {
            watching = std::make_unique<TRunSteps>(phase, triads, program, nodeIndex, language, sink);
        };
        if (stage == "tree") make(TPhase::RunTree, nullptr, nullptr);
        if (stage == "triads") make(TPhase::RunTriads, &c->Built, nullptr);
        if (stage == "fold") make(TPhase::RunFold, &c->Folded, nullptr);
        if (stage == "same") make(TPhase::RunSame, &c->Triads, nullptr);
        if (stage == "asm") make(TPhase::RunAsm, nullptr, &c->Program);
        return watching.get();
    };
    RunStages(*c, *start, maxSteps, commands ? TCommandLines{&c->Program, 0} : TCommandLines{}, watch);
    watching.reset();
    return c;
}

namespace {

// A step as a JSON object, with only what it has.
std::string StepJson(TPhase phase, const std::string& explain, const TStepPlace& place) {
    std::string json = "{\"phase\": \"" + std::string(PhaseName(phase)) + "\", \"explain\": " + JsonQuoted(explain);
    if (place.SourceStart >= 0)
        json += ", \"source\": [" + std::to_string(place.SourceStart) + ", " + std::to_string(place.SourceLength) + "]";
    const std::pair<const char*, int> rows[] = {{"lexeme", place.Lexeme}, {"node", place.Node},   {"triad", place.Triad},
                                                {"fold", place.Fold},     {"same", place.Same},   {"command", place.Command}};
    for (const auto& [name, row] : rows)
        if (row >= 0) json += ", \"" + std::string(name) + "\": " + std::to_string(row);
    if (!place.Values.empty()) {
        json += ", \"values\": {";
        for (size_t i = 0; i < place.Values.size(); ++i)
            json += (i ? ", " : "") + JsonQuoted(place.Values[i].first) + ": " + std::to_string(place.Values[i].second);
        json += "}";
    }
    return json + "}";
}

}  // namespace

int DumpTimeline(const std::string& fileName, const TCompileOptions& options, const TStartValues* start, bool json) {
    TStageDump dump;
    rtl::TStringList source;
    if (const std::optional<int> failed = ReadDumpSource(fileName, source, dump)) return *failed;
    if (json) dump.Line("{\"steps\": [");
    else dump.Section("== timeline");
    long step = 0;
    const std::unique_ptr<TCompilation> c = TimelineSteps(
        source, options, start, kDefaultRunSteps, LanguageFromEnvironment(),
        [&](TPhase phase, const std::string& explain, const TStepPlace& place) {
            if (json) dump.Line((step++ ? "," : "") + StepJson(phase, explain, place));
            else dump.Line(std::to_string(++step) + "\t" + PhaseName(phase) + "\t" + explain);
        });
    if (!c->Succeeded()) {
        const std::string where = ErrorLine(fileName, *c, source);
        std::fwrite(where.data(), 1, where.size(), stderr);
    }
    if (json) {
        dump.Line(c->Succeeded() ? "]}" : "], \"error\": " + JsonQuoted(c->Error.Message) + "}");
        dump.Flush();
        return c->Succeeded() ? rtl::ExitDone : rtl::ExitCompileError;
    }
    if (c->Succeeded()) {
        dump.Flush();
        return rtl::ExitDone;
    }
    return dump.Fail(c->Error.Message, rtl::ExitCompileError);
}
