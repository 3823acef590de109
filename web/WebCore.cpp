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
#include "FncTree.h"
#include "StageText.h"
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

void Quoted(std::string& out, std::string_view utf8) {
    out += '"';
    for (const char ch : utf8) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
}

// The options of the page's check boxes: bit 0 deletes the folded triads
// C, bit 1 the triads same, bit 2 shortens the commands (language A).
// Every stage is kept, with its links, for the views and the runs.
TCompileOptions Options(int boxes) {
    TCompileOptions options;
    options.DeleteConstTriads = boxes & 1;
    options.DeleteSameTriads = boxes & 2;
    options.OptimizeAsm = boxes & 4;
    options.KeepFrontEnd = true;
    options.KeepTriadStages = true;
    options.KeepLinks = true;
    return options;
}

}  // namespace

extern "C" {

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
// values, given as lines "name=value": the program's variables and, for
// each stage, how its run ended and the final value of each variable.
EMSCRIPTEN_KEEPALIVE const char* web_run(const char* startValues) {
    Answer = "{\"variables\":[";
    if (!Last.Compiled) return (Answer += "],\"runs\":[]}").c_str();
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
    const std::vector<std::string> names = ProgramVariables(*Last.Compiled);
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) Answer += ',';
        Quoted(Answer, rtl::Cp1251ToUtf8(names[i]));
    }
    Answer += "],\"runs\":[";
    const std::vector<TStageRun> runs = kWebLanguage.Run(*Last.Compiled, Last.Options, start);
    for (size_t i = 0; i < runs.size(); ++i) {
        const TStageRun& r = runs[i];
        if (i) Answer += ',';
        Answer += "{\"stage\":";
        Quoted(Answer, r.Stage);
        Answer += ",\"finished\":";
        Answer += r.Run.Finished ? "true" : "false";
        Answer += ",\"result\":" + std::to_string(r.Run.Result) + ",\"steps\":" + std::to_string(r.Run.Steps);
        Answer += ",\"error\":";
        Quoted(Answer, rtl::Cp1251ToUtf8(r.Error));
        Answer += ",\"differs\":";
        Quoted(Answer, rtl::Cp1251ToUtf8(FirstDifference(r, runs.front())));
        Answer += ",\"vars\":[";
        for (size_t v = 0; v < r.Run.Vars.size(); ++v) {
            const auto& [name, value] = r.Run.Vars[v];
            if (v) Answer += ',';
            Answer += '[';
            Quoted(Answer, rtl::Cp1251ToUtf8(name));
            Answer += ',' + std::to_string(value) + ',' + (Differs(r, runs.front(), name, value) ? "true" : "false") + ']';
        }
        Answer += "]}";
    }
    Answer += "]}";
    return Answer.c_str();
}

}  // extern "C"
