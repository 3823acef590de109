// The compiler core as the web page calls it, one WebAssembly module per
// language. The source comes as UTF-8 and is turned into Windows-1251
// here; a compilation answers with the tables of its views (WebTables.h),
// a run with JSON. The module runs on the page's one thread.
#include "WebCore.h"

#include <emscripten/emscripten.h>

#include <charconv>
#include <memory>
#include <string>
#include <string_view>

#include "Cp1251.h"
#include "names/FncTree.h"
#include "show/StageText.h"
#include "WebTables.h"

namespace {

struct TLast {
    rtl::TStringList Source;
    TCompileOptions Options;
    std::unique_ptr<TWebTables> Tables;
    std::unique_ptr<TCompilation> Compiled;  // when it succeeded
};
TLast Last;
std::string Answer;

// The options of the page's check boxes (TWebBox). Every stage is kept,
// with its links, for the views and the runs.
TCompileOptions Options(int boxes) {
    TCompileOptions options;
    options.DeleteConstTriads = boxes & wbDeleteConst;
    options.DeleteSameTriads = boxes & wbDeleteSame;
    options.OptimizeAsm = boxes & wbOptimizeAsm;
    options.KeepFrontEnd = true;
    options.KeepTriadStages = true;
    options.KeepLinks = true;
    return options;
}

}  // namespace

extern "C" {

// What the page must know of the module's memory and values (WebLayout),
// as JSON; the page asks once, when the module is loaded.
EMSCRIPTEN_KEEPALIVE const char* web_layout() {
    static const std::string layout = WebLayout();
    return layout.c_str();
}

// Compiles the source with the check boxes' options: the rows of every
// view the compilation reaches, laid out as TWebAnswer. They stay until
// the next compilation.
EMSCRIPTEN_KEEPALIVE const TWebAnswer* web_compile(const char* utf8Source, int boxes) {
    Last.Compiled.reset();
    Last.Tables.reset();
    FreeIdentTable();
    InitIdentTable();
    Last.Source.SetText(rtl::Utf8ToCp1251(utf8Source));
    Last.Options = Options(boxes);
    Last.Tables = std::make_unique<TWebTables>(kWebLanguage.EndMarkerRow, Last.Source, Last.Options.OptimizeAsm);
    CompileToWriter(*Last.Tables, Last.Source, Last.Options, Last.Compiled);
    if (Last.Compiled && !Last.Compiled->Succeeded()) Last.Compiled.reset();
    return &Last.Tables->Answer();
}

// Runs every stage of the last successful compilation from the start
// values, given as lines "name=value": the program's variables, what the
// run page says of all the runs, and for each stage its result, steps and
// verdict (StageRuns.h), whether the verdict is marked, and the final value
// of each variable with whether it differs from the tree's.
EMSCRIPTEN_KEEPALIVE const char* web_run(const char* startValues) {
    if (!Last.Compiled) return "{\"variables\":[],\"summary\":\"\",\"runs\":[]}";
    TStartValues start;
    for (std::string_view rest = startValues; !rest.empty();) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const size_t eq = line.find('=');
        int32_t value = 0;
        if (eq == std::string_view::npos) continue;
        const std::string_view digits = line.substr(eq + 1);
        if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc{}) continue;
        start[std::string(line.substr(0, eq))] = value;
    }
    // Built in Windows-1251 as the core's texts are, and turned into UTF-8
    // at the end.
    std::string answer = "{\"variables\":[";
    const std::vector<std::string> names = ProgramVariables(*Last.Compiled);
    for (size_t i = 0; i < names.size(); ++i) answer += (i ? "," : "") + JsonQuoted(names[i]);
    const std::vector<TStageRun> runs = kWebLanguage.Run(*Last.Compiled, Last.Options, start);
    const TStageRun& tree = runs.front();
    answer += "],\"summary\":" + JsonQuoted(RunsSummary(runs)) + ",\"runs\":[";
    for (size_t i = 0; i < runs.size(); ++i) {
        const TStageRun& r = runs[i];
        answer += std::string(i ? "," : "") + "{\"stage\":" + JsonQuoted(r.Stage) + ",\"result\":" +
                  JsonQuoted(RunResult(r)) + ",\"steps\":" + std::to_string(r.Run.Steps) + ",\"verdict\":" +
                  JsonQuoted(RunVerdict(r, tree)) + ",\"marked\":" +
                  (!r.Error.empty() || !FirstDifference(r, tree).empty() ? "true" : "false") + ",\"vars\":[";
        for (size_t v = 0; v < r.Run.Vars.size(); ++v) {
            const auto& [name, value] = r.Run.Vars[v];
            answer += std::string(v ? "," : "") + "[" + JsonQuoted(name) + "," + std::to_string(value) + "," +
                      (Differs(r, tree, name, value) ? "true" : "false") + "]";
        }
        answer += "]}";
    }
    Answer = rtl::Cp1251ToUtf8(answer + "]}");
    return Answer.c_str();
}

}  // extern "C"
