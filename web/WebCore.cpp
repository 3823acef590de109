// The compiler core as the web page calls it, one WebAssembly module per
// language. The source comes as UTF-8 and is turned into Windows-1251
// here; a compilation answers with the tables of its views (WebTables.h),
// a click with what it selects (show/StageSelection.h), the run page with
// its table (show/RunTable.h) as JSON. The page only draws what these
// answer. The module runs on the page's one thread.
#include "WebCore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
// Built natively, for the benchmark that compares the two.
#define EMSCRIPTEN_KEEPALIVE
#endif

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/EnteredValue.h"
#include "common/ExplorerTexts.h"
#include "common/Json.h"
#include "common/TextExport.h"
#include "Cp1251.h"
#include "names/FncTree.h"
#include "prove/Prove.h"
#include "show/ErrorReason.h"
#include "show/FaultShown.h"
#include "show/Pictures.h"
#include "show/Predict.h"
#include "show/SideBySide.h"
#include "show/StageSelection.h"
#include "show/StepCursor.h"
#include "show/Timeline.h"
#include "show/TraceRows.h"
#include "SysUtils.h"
#include "WebTables.h"

namespace {

// One compilation with the tables of its views.
struct TCompiled {
    rtl::TStringList Source;
    TCompileOptions Options;
    std::unique_ptr<TWebTables> Tables;
    std::unique_ptr<TCompilation> Compilation;  // finished or stopped; none for no text
    // With a fault on, once it succeeded: the source compiled without it.
    std::unique_ptr<TCompilation> Faultless;
    // Its names, while another compilation's are in the table in use.
    std::unique_ptr<TSavedIdentTable> Names;
    // Its commands view holds the history, then its own program from row
    // CommandsFrom.
    int CommandsFrom = 0;
    // The proof of its stages, once the run page asked for it.
    std::optional<std::vector<TStageProof>> Proofs;

    bool Succeeded() const { return Compilation && Compilation->Succeeded(); }
};

// Good's names in the table in use while a run of it reads them.
class TGoodNames {
public:
    explicit TGoodNames(TCompiled* good) : Saved(good && good->Names ? good->Names.get() : nullptr) {
        if (Saved) SwapIdentTable(*Saved);
    }
    ~TGoodNames() {
        if (Saved) SwapIdentTable(*Saved);
    }
    TGoodNames(const TGoodNames&) = delete;
    TGoodNames& operator=(const TGoodNames&) = delete;

private:
    TSavedIdentTable* Saved;
};

// The programs of earlier successful compilations, oldest first, each
// line with no triad and the first marked: what the commands view shows
// before the newest. A program joins it when a settled compilation (a
// file, a link, new check boxes, a pause in typing) of another text
// succeeds; the oldest go beyond kHistoryPrograms programs or
// kHistoryBytes, and a larger program never joins. Each compilation copies
// it into its commands view, so it stays small.
struct THistory {
    TWebView Rows;
    std::vector<size_t> Starts;  // the first row of each program
};
THistory History;
constexpr size_t kHistoryPrograms = 8;
constexpr size_t kHistoryBytes = size_t{1} << 20;

// Rows from..to of a view, with no triad and the first marked.
void CopyProgram(TWebView& to, const TWebView& view, size_t from, size_t end) {
    for (size_t i = from; i < end; ++i) {
        const uint32_t start = i ? view.Ends[i - 1] : 0;
        to.Row(std::string_view(view.Text.data(), view.Text.size()).substr(start, view.Ends[i] - start));
        to.Numbers({-1, i == from ? 1 : 0});
    }
}

void AddToHistory(const TWebView& view, size_t from) {
    const size_t bytes = view.Text.size() - (from ? view.Ends[from - 1] : 0);
    if (bytes > kHistoryBytes || from >= view.Ends.size()) return;
    while (!History.Starts.empty() &&
           (History.Starts.size() == kHistoryPrograms || History.Rows.Text.size() + bytes > kHistoryBytes)) {
        THistory kept;
        for (size_t p = 1; p < History.Starts.size(); ++p) {
            kept.Starts.push_back(kept.Rows.Ends.size());
            const size_t end = p + 1 < History.Starts.size() ? History.Starts[p + 1] : History.Rows.Ends.size();
            CopyProgram(kept.Rows, History.Rows, History.Starts[p], end);
        }
        History = std::move(kept);
    }
    History.Starts.push_back(History.Rows.Ends.size());
    CopyProgram(History.Rows, view, from, view.Ends.size());
}

// The current text's compilation, and the last that succeeded (the same
// one after a success): while the text does not compile, the triads, the
// commands and the run page show Good's, and say so.
std::shared_ptr<TCompiled> Current, Good;
TWebAnswer Answer{};
std::string Status, Legend, Notice, Reason;
std::optional<TStageSelector> Selector;

// Whether the answer's view is Good's while the text does not compile:
// its rows are made with Good's names in the table in use (TGoodNames).
bool GoodsView(int view) { return Good && Good != Current && view >= wvTriads; }

// The steps of the current compilation (made when first asked for), the
// program whose commands they show, the start values of the last run of
// the run page, and the last step's text as JSON.
std::shared_ptr<TTimeline> Steps;
rtl::TStringList StepsProgram;
std::optional<TStartValues> StepStart;
std::string StepText;
TStepMade StepMade;  // what the last step web_step went to has made
// Runs stop here in the steps, as in the window.
constexpr long kStepRunLimit = 1000000;

// Predicting the next step: the mode and the score (show/Predict.h).
TPrediction Predict;

TTimeline* CurrentSteps(bool make) {
    if (Steps || !make || !Current || !Current->Compilation) return Steps.get();
    const TCompilation& c = *Current->Compilation;
    // The compilation stays Current's; the steps go before it does.
    const std::shared_ptr<const TCompilation> shared(std::shared_ptr<const TCompilation>(), &c);
    StepsProgram = {};
    if (c.Succeeded() && kWebLanguage.StepCommands) StepsProgram = kWebLanguage.StepCommands(c, Current->Options);
    Steps = std::make_shared<TTimeline>(shared, Current->Source, Current->Options,
                                        TCommandLines{kWebLanguage.StepCommands ? &StepsProgram : nullptr, 0},
                                        c.Succeeded() && StepStart ? &*StepStart : nullptr, kStepRunLimit);
    return Steps.get();
}
TSelection Selected;
TWebSelection Laid{};
// The current compilation's traces, made when the page first asks.
// Their lines are made as the page draws them (web_trace_line).
std::optional<TTraceRows> Traces;
TWebTraces TracesLaid{};
constexpr TTrace kTraces[wtCount] = {TTrace::Scan, TTrace::Parse, TTrace::Build};
std::string Json;


// The options of the page's check boxes (TWebBox). Every stage is kept,
// with its links, for the views and the runs.
// The teacher's deliberate fault (common/Faults.h) for the compilations
// from now on; never in the address, so a link never carries it.
TFault Fault = TFault::None;
std::pair<int, int> FaultCell{-1, -1};

// The last picture the page drew.
std::optional<TPicture> Picture;

TCompileOptions Options(int boxes) {
    TCompileOptions options;
    options.DeleteConstTriads = boxes & wbDeleteConst;
    options.DeleteSameTriads = boxes & wbDeleteSame;
    options.OptimizeAsm = boxes & wbOptimizeAsm;
    options.Fault = Fault;
    options.FaultCell = FaultCell;
    options.KeepFrontEnd = true;
    options.KeepTriadStages = true;
    options.KeepLinks = true;
    return options;
}

void SetText(const char*& text, int32_t& length, const std::string& from) {
    text = from.data();
    length = static_cast<int32_t>(from.size());
}

// The run page's table as JSON (UTF-8).
std::string TableJson(const TRunTable& t) {
    std::string json = "{\"headers\":[";
    for (size_t i = 0; i < t.Headers.size(); ++i) json += (i ? "," : "") + JsonQuoted(t.Headers[i]);
    json += "],\"widths\":[";
    for (size_t i = 0; i < t.Widths.size(); ++i) json += (i ? "," : "") + std::to_string(t.Widths[i]);
    json += "],\"rows\":[";
    for (size_t r = 0; r < t.Rows.size(); ++r) {
        json += r ? ",[" : "[";
        for (size_t c = 0; c < t.Rows[r].size(); ++c)
            json += (c ? ",[" : "[") + JsonQuoted(t.Rows[r][c].Text) + (t.Rows[r][c].Marked ? ",true]" : ",false]");
        json += "]";
    }
    json += "],\"editable\":" + std::to_string(t.EditableColumn) + ",\"label\":" + JsonQuoted(t.Label) + "}";
    return rtl::Cp1251ToUtf8(json);
}

const TWebSelection* Lay(TSelection selection, std::pair<int, int> matrix = {-1, -1}) {
    Selected = std::move(selection);
    Laid.MatrixRow = matrix.first;
    Laid.MatrixColumn = matrix.second;
    // The commands view's rows count from its first line, before the program's.
    for (int& row : Selected.Rows[svAsm]) row += Answer.CommandsFrom;
    if (Selected.Current[svAsm] >= 0 || !Selected.Rows[svAsm].empty()) Selected.Current[svAsm] += Answer.CommandsFrom;
    for (int v = 0; v < wvCount; ++v) {
        const std::vector<int>& rows = Selected.Rows[static_cast<size_t>(v)];
        Laid.Views[v] = {rows.data(), static_cast<int32_t>(rows.size()), Selected.Current[static_cast<size_t>(v)]};
    }
    Laid.SpanStart = Selected.HasSpan() ? static_cast<int32_t>(Selected.Span.Start) : -1;
    Laid.SpanLength = Selected.HasSpan() ? Selected.Span.Length : 0;
    SetText(Laid.NoteText, Laid.NoteLength, Selected.Note);
    return &Laid;
}

// What a click selects in the current compilation's views; none before
// the first compilation.
TStageSelector* CurrentSelector() {
    if (!Current) return nullptr;
    if (!Selector) {
        const TCompilation* front = Current->Compilation.get();
        if (front && !ShowsFrontEnd(*front)) front = nullptr;
        Selector.emplace(front, &Current->Source, Good ? Good->Compilation.get() : nullptr,
                         Good && Good->Options.OptimizeAsm);
        Selector->SetLexemeRows(Answer.Views[wvLexemes].Rows);
        if (Good && Good != Current) {
            // The lines of Good's program are found with its names.
            const TGoodNames names(Good.get());
            Selector->CommandLines();
        }
    }
    return &*Selector;
}

static_assert(static_cast<int>(svCount) == static_cast<int>(wvCount) && +svAsm == +wvAsm,
              "the page's views are the selection's");

}  // namespace

// The predict mode as JSON: {"menu": [items], "ticked" (-1 for an
// exercise's set), "caption", "names" (the phases, as a link says them),
// "score"}.
std::string PredictJson() {
    const bool commands = kWebLanguage.Commands;
    std::string menu;
    for (const std::string& item : PredictMenu(commands, InterfaceLanguage())) menu += (menu.empty() ? "" : ",") + JsonQuoted(item);
    return rtl::Cp1251ToUtf8("{\"menu\":[" + menu + "],\"ticked\":" + std::to_string(PredictMenuItem(Predict.Phases, commands)) +
                             ",\"caption\":" + JsonQuoted(PredictCaption(Predict.Phases, commands, InterfaceLanguage())) +
                             ",\"names\":" + JsonQuoted(NamesOfPhases(Predict.Phases)) +
                             ",\"score\":" + JsonQuoted(Predict.Score(InterfaceLanguage())) + "}");
}

extern "C" {

// What the page must know of the module's memory and values (WebLayout),
// as JSON; the page asks once, when the module is loaded.
EMSCRIPTEN_KEEPALIVE const char* web_layout() {
    static const std::string layout = WebLayout();
    return layout.c_str();
}

// Compiles the source with the check boxes' options: the rows of every
// view, laid out as TWebAnswer; while the source does not compile, the
// triads and the commands of the last compilation that did. They stay
// until the next compilation.
EMSCRIPTEN_KEEPALIVE const TWebAnswer* web_compile(const char* utf8Source, int length, int boxes, int settled) {
    // Each compilation has a table of names of its own, as the batch
    // compiler has (the output program declares every name in it); Good
    // keeps its own aside while the text does not compile.
    Selector.reset();
    Selected = {};  // what the last click selected is gone with its views
    Steps.reset();
    Predict.NewSteps();
    StepStart.reset();
    Traces.reset();
    TracesLaid = {};
    if (Good && Good == Current) {
        Good->Names = std::make_unique<TSavedIdentTable>();
        SwapIdentTable(*Good->Names);
    }
    Current.reset();
    FreeIdentTable();
    InitIdentTable();
    auto next = std::make_shared<TCompiled>();
    // The length, not a terminating NUL, ends the source: a NUL inside it is
    // a character the scanner rejects, as it is in a file.
    next->Source.SetText(rtl::Utf8ToCp1251(std::string_view(utf8Source, static_cast<size_t>(length))));
    next->Options = Options(boxes);
    next->Tables = std::make_unique<TWebTables>(kWebLanguage.EndMarkerRow, next->Source);
    // A settled compilation of another text puts the last success's program
    // into the history, unless it fails.
    std::optional<THistory> before;
    const auto sameText = [&](const TCompiled& c) {
        return c.Source.Bytes() == next->Source.Bytes() && c.Options.OptimizeAsm == next->Options.OptimizeAsm &&
               c.Options.DeleteConstTriads == next->Options.DeleteConstTriads &&
               c.Options.DeleteSameTriads == next->Options.DeleteSameTriads && c.Options.Fault == next->Options.Fault &&
               c.Options.FaultCell == next->Options.FaultCell;
    };
    if (settled && Good && !sameText(*Good)) {
        before = History;
        AddToHistory(Good->Tables->View(wvAsm), static_cast<size_t>(Good->CommandsFrom));
    }
    next->Tables->CommandsAfter(History.Rows);
    // Once this compilation has built its triads it will succeed: the last
    // success is needed no more. Freed then, its memory serves the stages
    // still to come.
    next->Tables->Built = [] { Good.reset(); };
    CompileToWriter(*next->Tables, next->Source, next->Options, next->Compilation);
    Current = next;
    if (Current->Succeeded()) {
        if (Current->Options.Fault != TFault::None)
            Current->Faultless = CompileWithoutFault(Current->Source, Current->Options);
        Current->CommandsFrom = static_cast<int>(History.Rows.Ends.size());
        Good = Current;  // whose names are the table's
    } else if (before) {
        History = std::move(*before);
    }

    Answer = Current->Tables->Answer();
    const bool stale = Good && Good != Current;
    if (stale) {
        const TWebAnswer& good = Good->Tables->Answer();
        for (int v = 0; v < wvCount; ++v)
            if (GoodsView(v)) Answer.Views[v] = good.Views[v];
    }
    Answer.CommandsFrom = Good ? Good->CommandsFrom : 0;
    // The status line says why, after the message.
    Status = Current->Succeeded()   ? msg::Success(InterfaceLanguage())
             : Current->Compilation ? MessageWithReason(*Current->Compilation, InterfaceLanguage())
                                    : std::string(Answer.ErrorText, std::max(Answer.ErrorLength, 0));
    Legend.clear();
    if (Good) {
        const TCompilation& c = *Good->Compilation;
        Legend = TriadLegend(c.Built.Count(), c.Folded.Count(), c.Triads.Count());
    }
    Notice = stale ? StaleNotice() : "";
    Reason = Current->Compilation ? ErrorReason(*Current->Compilation, InterfaceLanguage()) : "";
    SetText(Answer.StatusText, Answer.StatusLength, Status);
    SetText(Answer.ReasonText, Answer.ReasonLength, Reason);
    SetText(Answer.LegendText, Answer.LegendLength, Legend);
    SetText(Answer.NoticeText, Answer.NoticeLength, Notice);
    Answer.Stale = stale ? 1 : 0;
    return &Answer;
}

// What a click on the row of the view (TWebViewId) selects, or with view
// -1 a click at the byte row of the source; laid out as TWebSelection, it
// stays until the next click or compilation.
EMSCRIPTEN_KEEPALIVE const TWebSelection* web_select(int view, int row) {
    TStageSelector* selector = CurrentSelector();
    if (!selector) return Lay({});
    if (view == -1) return Lay(selector->AtSource(row));
    if (view < 0 || view >= wvCount) return Lay({});
    if (view != wvAsm) return Lay(selector->Click(static_cast<TSelectView>(view), row));
    // The commands view's rows: the history, then the program.
    const int from = Answer.CommandsFrom;
    TSelection s = selector->Click(svAsm, row - from);
    if (row >= 0 && row < from) {
        // A line of an earlier program shows itself alone.
        s.Rows[svAsm] = {row - from};
        s.Current[svAsm] = row - from;
    }
    return Lay(std::move(s));
}

// The triad that the first operand ^n of the row of a triad view names,
// or -1 (F12 and Ctrl+click follow it).
EMSCRIPTEN_KEEPALIVE int web_operand(int view, int row) {
    TStageSelector* selector = CurrentSelector();
    if (!selector || view < wvTriads || view > wvSame) return -1;
    return selector->OperandTarget(view - wvTriads, row);
}

// The traces of the current compilation (TWebTraces: the count of rows of
// each, whose lines web_trace_line makes), made at the first call after it.
EMSCRIPTEN_KEEPALIVE const TWebTraces* web_traces() {
    const TCompilation* front = Current ? Current->Compilation.get() : nullptr;
    if (!Traces && CurrentSelector() && front && ShowsFrontEnd(*front) && CurrentSteps(true)) {
        // The page's rows are as wide as what they show: no widest line.
        constexpr bool findWidest = false;
        Traces.emplace(Steps, Good && Good->Compilation.get() == front, findWidest);
        for (int t = 0; t < wtCount; ++t) TracesLaid.Rows[t] = Traces->Count(kTraces[t]);
    }
    return &TracesLaid;
}

// Row row of the trace (TWebTraceId), Windows-1251; it stays until the
// next call.
EMSCRIPTEN_KEEPALIVE const TWebBytes* web_trace_line(int trace, int row) {
    static std::string line;
    static TWebBytes laid{};
    line = Traces && trace >= 0 && trace < wtCount ? Traces->Line(kTraces[trace], row) : std::string();
    laid = {line.data(), static_cast<int32_t>(line.size())};
    return &laid;
}

// What a click on the row of a trace (TWebTraceId) selects: a scanner step
// its character, a parser step the node its reduction made or its input
// lexeme (with the matrix cell it read), a triad as built what a click on
// it in the first triad list selects.
EMSCRIPTEN_KEEPALIVE const TWebSelection* web_trace_select(int trace, int row) {
    TStageSelector* selector = CurrentSelector();
    if (!selector || !Traces) return Lay({});
    switch (trace) {
    case wtScan: {
        TSelection s;
        s.Span = Traces->ScanSpan(row);
        return Lay(std::move(s));
    }
    case wtParse: return Lay(Traces->FromParseStep(*selector, row), Traces->MatrixCell(row));
    case wtBuild: return Lay(selector->Click(svTriads, row));
    default: return Lay({});
    }
}

// The row of the parse trace whose reduction made the tree node, or -1.
EMSCRIPTEN_KEEPALIVE int web_trace_step(int node) {
    TStageSelector* selector = CurrentSelector();
    return selector && Traces ? Traces->StepOfNode(node) : -1;
}

// The text of row i of a view whose rows are made as the page draws them
// (TWebRows::Text null), until the next call; none for a row of no view.
EMSCRIPTEN_KEEPALIVE const TWebBytes* web_row(int view, int row) {
    static std::string room;
    static TWebBytes laid{};
    std::string_view text;
    if (view >= 0 && view < wvCount && row >= 0 && row < Answer.Views[view].Rows) {
        const TGoodNames names(GoodsView(view) ? Good.get() : nullptr);
        text = RowText(Answer.Views[view], static_cast<size_t>(row), room);
    }
    laid = {text.data(), static_cast<int32_t>(text.size())};
    return &laid;
}

// Rows first..last of a view (TWebViewId, or wvCount + TWebTraceId for a
// trace) as the user takes them away (common/TextExport.h): format 0
// copied, 1 saved as Windows-1251 text, 2 as UTF-8 text, 3 the lexeme
// table with its header as CSV. The bytes stay until the next call.
EMSCRIPTEN_KEEPALIVE const TWebBytes* web_export(int view, int format, int first, int last) {
    static std::string bytes;
    static TWebBytes laid{};
    const TWebRows* rows = view >= 0 && view < wvCount ? &Answer.Views[view] : nullptr;
    const int trace = view - wvCount;
    const bool traced = trace >= 0 && trace < wtCount && Traces;
    const int count = rows ? rows->Rows : traced ? Traces->Count(kTraces[trace]) : 0;
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    TTextRows cells;
    if (format == 3 && view == wvLexemes) cells.push_back(LexemeTableHeader());
    const TGoodNames names(rows && GoodsView(view) ? Good.get() : nullptr);
    std::string room;
    for (int i = first; i <= last; ++i) {
        const std::string text =
            rows ? std::string(RowText(*rows, static_cast<size_t>(i), room)) : Traces->Line(kTraces[trace], i);
        if (view != wvLexemes) {
            cells.push_back({text});
            continue;
        }
        // A lexeme's row: its number, then its kind and text, as the table shows them.
        const size_t tab = text.find('\t');
        cells.push_back({std::to_string(i + 1), text.substr(0, tab), tab == std::string::npos ? "" : text.substr(tab + 1)});
    }
    std::vector<std::string> lines;
    for (const std::vector<std::string>& row : cells) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) line += (c ? "\t" : "") + row[c];
        lines.push_back(line);
    }
    switch (format) {
    case 1: bytes = SavedLines(lines, TTextEncoding::Windows1251); break;
    case 2: bytes = SavedLines(lines, TTextEncoding::Utf8); break;
    case 3: bytes = SavedCsv(cells); break;
    default: bytes = CopiedText(cells); break;
    }
    laid = {bytes.data(), static_cast<int32_t>(bytes.size())};
    return &laid;
}

// The grammar's rules and precedence matrix, as JSON: {"rules": rows,
// "matrix": rows}, each a list of rows of texts, the header first.
EMSCRIPTEN_KEEPALIVE const char* web_grammar() {
    static std::string made[2];
    static std::pair<int, int> flipped[2]{{-1, -1}, {-1, -1}};
    const size_t language = InterfaceLanguage() == TLanguage::English ? 1 : 0;
    std::string& grammar = made[language];
    // The matrix as the parser reads it: a cell the fault flips shows so.
    TCompileOptions options;
    options.FaultCell = FaultCell;
    const std::pair<int, int> cell =
        Fault == TFault::Matrix ? std::pair<int, int>(MatrixFaultCell(options)) : std::pair{-1, -1};
    if (flipped[language] != cell) grammar.clear();
    flipped[language] = cell;
    if (grammar.empty()) {
        const auto rows = [](const TTextTable& t) {
            std::string json = "[";
            for (size_t r = 0; r < t.Rows.size(); ++r) {
                json += r ? ",[" : "[";
                for (size_t c = 0; c < t.Rows[r].size(); ++c) json += (c ? "," : "") + JsonQuoted(t.Rows[r][c]);
                json += "]";
            }
            return json + "]";
        };
        TTextTable matrix = MatrixTable();
        std::string flippedAt = "null";
        if (cell.first >= 0) {
            std::string& relation = matrix.Rows[static_cast<size_t>(cell.first) + 1][static_cast<size_t>(cell.second) + 1];
            relation = relation == "<" ? ">" : relation == ">" ? "<" : relation;
            flippedAt = "[" + std::to_string(cell.first + 1) + "," + std::to_string(cell.second + 1) + "]";
        }
        grammar = rtl::Cp1251ToUtf8("{\"rules\":" + rows(RulesTable()) + ",\"matrix\":" + rows(matrix) +
                                    ",\"flipped\":" + flippedAt + "}");
    }
    return grammar.c_str();
}

// The run page of the last successful compilation, as JSON: with run,
// every stage run from the start values, given as lines "name=text" as the
// user typed them; a text that is no 32-bit integer gives {"message":
// text} instead, to be shown as a warning.
EMSCRIPTEN_KEEPALIVE const char* web_run(const char* startValues, int run) {
    TStartValues start;
    for (std::string_view rest = startValues; !rest.empty();) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string name = rtl::Utf8ToCp1251(std::string(line.substr(0, eq)));
        const std::optional<int32_t> value = EnteredValue(std::string(line.substr(eq + 1)));
        if (!value) {
            Json = "{\"message\":" + rtl::Cp1251ToUtf8(JsonQuoted(EnteredValueError(name))) + "}";
            return Json.c_str();
        }
        start[name] = *value;
    }
    // The steps go on into the runs of these values, of the compilation
    // the pages show.
    if (run && Current && Current == Good) {
        TStartValues used;
        for (const std::string& name : ProgramVariables(*Current->Compilation))
            if (const auto given = start.find(name); given != start.end()) used.insert(*given);
        if (used != StepStart) {
            StepStart = std::move(used);
            Steps.reset();
        }
    }
    TCompiled* good = Good.get();
    const TGoodNames names(good);
    Json = TableJson(kWebLanguage.RunPage(good ? good->Compilation.get() : nullptr,
                                          good ? good->Options : TCompileOptions{}, start, run != 0,
                                          good ? good->Faultless.get() : nullptr));
    return Json.c_str();
}

// The proof of every stage of the last successful compilation, made the
// first time the run page asks, as JSON {"table": the run page's proof
// table (show/RunTable.h), "counterexample": the start values of the first
// counterexample, by name, or null, "input": the same as the run tools
// write it (the InpVar for language A)}.
EMSCRIPTEN_KEEPALIVE const char* web_proof() {
    TCompiled* good = Good.get();
    const TGoodNames names(good);
    if (good && !good->Proofs) {
        const TCompilation& c = *good->Compilation;
        rtl::TStringList program;
        if (kWebLanguage.StepCommands) program = kWebLanguage.StepCommands(c, good->Options);
        good->Proofs = ProveStages(c, TCommandLines{kWebLanguage.StepCommands ? &program : nullptr, 0},
                                   good->Faultless.get());
    }
    const std::vector<TStageProof>* proofs = good ? &*good->Proofs : nullptr;
    std::string counterexample = "null", input;
    if (const TStageProof* refuted = proofs ? FirstCounterexample(*proofs) : nullptr) {
        input = InputText(refuted->Input);
        counterexample = "{";
        for (const auto& [name, value] : refuted->Input)
            counterexample += (counterexample.size() > 1 ? "," : "") + rtl::Cp1251ToUtf8(JsonQuoted(name)) + ":" +
                              std::to_string(value);
        counterexample += "}";
    }
    Json = "{\"table\":" + TableJson(ProofTable(proofs)) + ",\"counterexample\":" + counterexample +
           ",\"input\":" + rtl::Cp1251ToUtf8(JsonQuoted(input)) + "}";
    return Json.c_str();
}

// The steps of the current compilation and, once the run page has run
// it, of each stage's run: how many, made now when make is 1 or the source
// is small; -1 while they are not made.
EMSCRIPTEN_KEEPALIVE int web_steps(int make) {
    const bool now = make || (Current && StepsMadeAtOnce(Current->Source.TextLength()));
    const TTimeline* steps = CurrentSteps(now);
    return steps ? static_cast<int>(steps->Count()) : -1;
}

// The step a move (TStepMove) leads to from step.
// From step -1 (none shown yet) a step forward shows the first. Playing:
// move -1 gives where it starts, move -2 the step a tick goes to (-1 after
// the last).
EMSCRIPTEN_KEEPALIVE int web_step_moved(int step, int move) {
    const TTimeline* steps = CurrentSteps(true);
    if (!steps) return step;
    if (move == -1) return static_cast<int>(PlayStart(*steps, step));
    if (move == -2) return static_cast<int>(PlayedStep(*steps, step));
    if (move < 0 || move > static_cast<int>(TStepMove::Last)) return step;
    return static_cast<int>(MovedStep(*steps, step, static_cast<TStepMove>(move)));
}

// Goes to the step: what it selects, laid out as web_select answers;
// web_step_text then tells it as JSON {"step", "count", "heading",
// "explain", "line", "detail", "made"}: made holds the rows of the lexeme
// table and of the three triad lists made so far and the reductions made,
// -1 where all are (web_row_made answers for a row).
EMSCRIPTEN_KEEPALIVE const TWebSelection* web_step(int step) {
    const TTimeline* steps = CurrentSteps(true);
    if (!steps || steps->Count() == 0) {
        StepText = "{}";
        StepMade = {};
        return Lay({});
    }
    step = std::clamp(step, 0, static_cast<int>(steps->Count()) - 1);
    TStepView view = ViewOfStep(*steps, step, InterfaceLanguage());
    // The triad lists a failed compilation leaves are the last success's.
    if (!Current->Succeeded()) view.Made.Triads = view.Made.Fold = view.Made.Same = -1;
    StepText = "{\"step\":" + std::to_string(step) + ",\"count\":" + std::to_string(steps->Count()) +
               ",\"heading\":" + rtl::Cp1251ToUtf8(JsonQuoted(view.Heading)) +
               ",\"explain\":" + rtl::Cp1251ToUtf8(JsonQuoted(view.Explain)) +
               ",\"line\":" + rtl::Cp1251ToUtf8(JsonQuoted(view.Line)) +
               ",\"detail\":" + rtl::Cp1251ToUtf8(JsonQuoted(view.Detail)) + ",\"made\":{\"lexemes\":" +
               std::to_string(view.Made.Lexemes) + ",\"reductions\":" + std::to_string(view.Made.Reductions) +
               ",\"triads\":" + std::to_string(view.Made.Triads) + ",\"fold\":" + std::to_string(view.Made.Fold) +
               ",\"same\":" + std::to_string(view.Made.Same) + "}}";
    StepMade = view.Made;
    // The triad and command rows are the last success's, which the steps
    // of a failed compilation do not reach.
    if (!Current->Succeeded())
        for (int v = svTriads; v < svCount; ++v) view.Selection.Rows[static_cast<size_t>(v)].clear(), view.Selection.Current[static_cast<size_t>(v)] = -1;
    return Lay(std::move(view.Selection), view.MatrixCell);
}

EMSCRIPTEN_KEEPALIVE const char* web_step_text() { return StepText.c_str(); }

// Whether the last step web_step went to has made the row of the view
// (TWebViewId; the tree's nodes in pre-order): a view draws the rest faint.
EMSCRIPTEN_KEEPALIVE int web_row_made(int view, int row) {
    const TTimeline* steps = CurrentSteps(false);
    return !steps || view < 0 || view >= svCount || RowMadeAt(*steps, StepMade, static_cast<TSelectView>(view), row);
}

// The step at which the first stage that differs from the tree parts from
// it, or -1; web_step_text then says so as {"status": text}.
EMSCRIPTEN_KEEPALIVE int web_parting() {
    const TTimeline* steps = CurrentSteps(true);
    const std::optional<TStepParting> parting =
        steps && StepStart ? FirstPartingStep(*steps, *StepStart, TCommandLines{kWebLanguage.StepCommands ? &StepsProgram : nullptr, 0},
                                              kStepRunLimit, InterfaceLanguage(), Current->Faultless.get())
                           : std::nullopt;
    StepText = "{\"status\":" + rtl::Cp1251ToUtf8(JsonQuoted(parting ? parting->Message : UiText(TText::StepsNoParting))) + "}";
    return parting ? static_cast<int>(parting->Step) : -1;
}

// Chooses the predict mode by the menu's item (-1 leaves it), as
// PredictJson answers.
EMSCRIPTEN_KEEPALIVE const char* web_predict(int item) {
    if (item >= 0) Predict.Phases = PredictMenuPhases(item, kWebLanguage.Commands);
    Json = PredictJson();
    return Json.c_str();
}

// Chooses the phases a link names ("parse,fold"); {"bad": true} for a
// name the module does not know, the mode left as it was.
EMSCRIPTEN_KEEPALIVE const char* web_predict_names(const char* names) {
    const std::optional<TPhaseSet> phases = PhasesOfNames(names);
    if (!phases || !PhasesAsked(*phases, kWebLanguage.Commands)) {
        Json = "{\"bad\":true}";
        return Json.c_str();
    }
    Predict.Phases = *phases;
    Json = PredictJson();
    return Json.c_str();
}

// A text opened from a file whose first line is an exercise's
// (ReadExercise): its phases become the predict mode, and the answer says
// the check boxes it asks for as {"found": true, "boxes" (TWebBox bits),
// "mode" (as web_predict)}; {"found": false} for any other text.
EMSCRIPTEN_KEEPALIVE const char* web_exercise(const char* utf8Text) {
    const std::string_view text = utf8Text;
    const std::optional<TExercise> exercise = ReadExercise(rtl::Utf8ToCp1251(std::string(text.substr(0, text.find('\n')))));
    if (!exercise || !PhasesAsked(exercise->Phases, kWebLanguage.Commands)) {
        Json = "{\"found\":false}";
        return Json.c_str();
    }
    Predict.Phases = exercise->Phases;
    const std::pair<unsigned, int> boxes[] = {
        {eoDeleteConst, wbDeleteConst}, {eoDeleteSame, wbDeleteSame}, {eoShortCommands, wbOptimizeAsm}};
    int bits = 0;
    for (const auto& [option, box] : boxes)
        if (exercise->Options & option) bits |= box;
    Json = "{\"found\":true,\"boxes\":" + std::to_string(bits) + ",\"mode\":" + PredictJson() + "}";
    return Json.c_str();
}

// Whether the move (TStepMove, or -2 for a tick of playing) onto the step
// asks first: {"ask": false}, or {"ask": true, "step", "line", "detail",
// "choices": [texts]}.
EMSCRIPTEN_KEEPALIVE const char* web_question(int step, int move) {
    const TTimeline* steps = CurrentSteps(true);
    const bool forward = move == -2 || move == static_cast<int>(TStepMove::Forward);
    const std::optional<TQuestion> q = steps && Predict.Asks(*steps, step, forward)
                                           ? QuestionOf(*steps, step, InterfaceLanguage())
                                           : std::nullopt;
    if (!q) {
        Json = "{\"ask\":false}";
        return Json.c_str();
    }
    std::string choices;
    for (const std::string& choice : q->Choices) choices += (choices.empty() ? "" : ",") + JsonQuoted(choice);
    const std::string line = rtl::Format(UiText(TText::PredictQuestion),
                                         {step + 1, PhaseTitle(steps->Phase(step), InterfaceLanguage()), q->Prompt});
    Json = rtl::Cp1251ToUtf8("{\"ask\":true,\"step\":" + std::to_string(step) + ",\"line\":" + JsonQuoted(line) +
                             ",\"detail\":" + JsonQuoted(UiText(TText::PredictChoose)) + ",\"choices\":[" + choices + "]}");
    return Json.c_str();
}

// The answer chosen to the step's question: {"right", "verdict", "score"}.
EMSCRIPTEN_KEEPALIVE const char* web_answer(int step, int choice) {
    const TTimeline* steps = CurrentSteps(true);
    const TVerdict verdict = steps ? Predict.Answer(*steps, step, choice, InterfaceLanguage()) : TVerdict{};
    Json = rtl::Cp1251ToUtf8(std::string("{\"right\":") + (verdict.Right ? "true" : "false") +
                             ",\"verdict\":" + JsonQuoted(verdict.Text) +
                             ",\"score\":" + JsonQuoted(Predict.Score(InterfaceLanguage())) + "}");
    return Json.c_str();
}

// Switches the deliberate fault for the compilations from now on (a
// TFault; -1 leaves it; a matrix cell as the kinds of the topmost terminal
// and the input, -1 for the language's own), and says, as JSON, the
// page's title, what the status line says first ("short", empty without
// a fault), the fault on and the faults the language has: {"title",
// "short", "on", "faults": [{"fault", "name", "line"}]}.
EMSCRIPTEN_KEEPALIVE const char* web_fault(int fault, int top, int input) {
    static const std::vector<TFault> faults = FaultsOf(kWebLanguage.Commands);
    if (fault == 0 || std::find(faults.begin(), faults.end(), static_cast<TFault>(fault)) != faults.end()) {
        Fault = static_cast<TFault>(fault);
        FaultCell = Fault == TFault::Matrix ? std::pair{top, input} : std::pair{-1, -1};
    }
    TCompileOptions options;
    options.Fault = Fault;
    options.FaultCell = FaultCell;
    const std::string mark = FaultMark(options, InterfaceLanguage());
    std::string json = "{\"title\":" + JsonQuoted(mark.empty() ? kWebLanguage.Name : std::string(kWebLanguage.Name) + " - " + mark) +
                       ",\"short\":" + JsonQuoted(FaultMarkShort(options, InterfaceLanguage())) +
                       ",\"on\":" + std::to_string(static_cast<int>(Fault)) + ",\"faults\":[";
    for (size_t i = 0; i < faults.size(); ++i) {
        const TFaultInfo& info = FaultInfo(faults[i]);
        json += std::string(i ? "," : "") + "{\"fault\":" + std::to_string(static_cast<int>(info.Fault)) +
                ",\"name\":" + JsonQuoted(info.Name) + ",\"line\":" + JsonQuoted(UiText(info.Line)) + "}";
    }
    Json = rtl::Cp1251ToUtf8(json + "]}");
    return Json.c_str();
}

// A double click on the cell of the grammar's matrix table (its row and
// column, the headings row and column 0): the matrix fault flips that
// cell, as the window's matrix does; answers as web_fault. A heading
// leaves the fault as it is.
EMSCRIPTEN_KEEPALIVE const char* web_flip_cell(int row, int column) {
    if (row < 1 || column < 1) return web_fault(-1, -1, -1);
    return web_fault(static_cast<int>(TFault::Matrix), row - 1, column - 1);
}

// The picture of the kind (TPictureKind) of what the views show, the tree
// drawn from its node from (in pre-order), as JSON: {"dot" (UTF-8 DOT,
// "" for none), "notice", "file"}. It stays
// until the next, for web_picture_click and web_picture_node.
EMSCRIPTEN_KEEPALIVE const char* web_picture(int kind, int from) {
    if (kind < 0 || kind >= PictureKindCount) kind = 0;
    const TPictureKind k = static_cast<TPictureKind>(kind);
    const TCompilation* front = Current ? Current->Compilation.get() : nullptr;
    if (front && !ShowsFrontEnd(*front)) front = nullptr;
    TCompiled* good = Good.get();
    // The triads of the last success read its own names.
    const TGoodNames names(k == TPictureKind::Tree ? nullptr : good);
    Picture = MakePicture(k, front, good ? good->Compilation.get() : nullptr, from, InterfaceLanguage());
    Json = "{\"dot\":" + JsonQuoted(Picture->Dot) + ",\"notice\":" + rtl::Cp1251ToUtf8(JsonQuoted(Picture->Notice)) +
           ",\"file\":" + JsonQuoted(PictureFileName(k)) + "}";
    return Json.c_str();
}

// The lines of the pictures' menu, in the order of TPictureKind, as a JSON
// list in the interface language.
EMSCRIPTEN_KEEPALIVE const char* web_picture_kinds() {
    std::string kinds;
    for (int i = 0; i < PictureKindCount; ++i)
        kinds += (i ? "," : "") + JsonQuoted(UiText(PictureTitle(static_cast<TPictureKind>(i))));
    Json = rtl::Cp1251ToUtf8("[" + kinds + "]");
    return Json.c_str();
}

// A click on the node of the last picture (its name in the DOT): JSON
// {"redraw", "from", "view" (TWebViewId, -1 for none), "row", "node"}: the
// tree is drawn again from node from when redraw, the click selects row of
// view as a click there does, and node is framed.
EMSCRIPTEN_KEEPALIVE const char* web_picture_click(const char* node) {
    const TPictureClick click = Picture ? ClickPicture(*Picture, node) : TPictureClick{};
    Json = std::string("{\"redraw\":") + (click.Redraw ? "true" : "false") + ",\"from\":" + std::to_string(click.From) +
           ",\"view\":" + std::to_string(click.View == svCount ? -1 : static_cast<int>(click.View)) +
           ",\"row\":" + std::to_string(click.Row) + ",\"node\":" + JsonQuoted(click.Node) + "}";
    return Json.c_str();
}

// The node of the last picture that the last selection frames, or "".
EMSCRIPTEN_KEEPALIVE const char* web_picture_node() {
    static std::string node;
    node = Picture ? PictureNodeOf(*Picture, Selected) : "";
    return node.c_str();
}

// The side-by-side page: the last successful compilation's source
// compiled with the passes left and right (bits of TSidePass, the first
// kSidePassCount that web_side_passes names), its final triads and
// commands matched row by row, as the run page's table.
EMSCRIPTEN_KEEPALIVE const char* web_side(int left, int right) {
    TCompiled* good = Good.get();
    const TGoodNames names(good);
    std::unique_ptr<TCompilation> a, b;
    if (good) {
        a = CompileSide(good->Source, static_cast<unsigned>(left));
        b = CompileSide(good->Source, static_cast<unsigned>(right));
    }
    Json = TableJson(SideBySideTable(a.get(), b.get(), static_cast<unsigned>(left), static_cast<unsigned>(right),
                                     InterfaceLanguage()));
    return Json.c_str();
}

// The passes a side chooses, as JSON {"captions": [in the order of their
// bits, in the interface language; without short commands for a language
// with no commands], "left", "right": the bits each side starts with}.
EMSCRIPTEN_KEEPALIVE const char* web_side_passes() {
    const int count = kWebLanguage.Commands ? kSidePassCount : kSidePassCount - 1;
    std::string passes;
    for (int i = 0; i < count; ++i) passes += (i ? "," : "") + JsonQuoted(UiText(SidePassText(i)));
    Json = rtl::Cp1251ToUtf8("{\"captions\":[" + passes + "],\"left\":" + std::to_string(kSideStartLeft) +
                             ",\"right\":" + std::to_string(kSideStartRight) + "}");
    return Json.c_str();
}

// The language of every text the module answers with from now on: 1
// English, 0 Russian. The files the page saves stay Russian.
EMSCRIPTEN_KEEPALIVE void web_set_language(int english) {
    SetInterfaceLanguage(english ? TLanguage::English : TLanguage::Russian);
}

}  // extern "C"
