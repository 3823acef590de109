// The rows of every view of one compilation, kept in the module's memory
// for the web page, which reads only the rows it draws: a few numbers a
// row that link it to the source and the other views, and each row's text
// (Windows-1251). The commands' texts are kept end to end with where each
// row ends; the lexemes', the tree's and the triads' are made when the
// page draws them, from what the compilation keeps, which costs a keystroke
// nothing for the rows out of sight. The page reads the tables through
// TWebAnswer (web/core.js), a made row through web_row.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "PodArray.h"
#include "show/StageLinks.h"
#include "show/StageText.h"

enum TWebViewId { wvLexemes, wvTree, wvTriads, wvFold, wvSame, wvAsm, wvCount };

// The numbers of a row, by view, named as the page reads them
// (web_layout):
// - lexemes: the first byte in the source (every line end counted as two
//   bytes), the bytes it covers, its line from 0; its text is the kind's
//   name, a tab and the lexeme's text;
// - tree (pre-order): the parent (-1 for the root), the first and the last
//   lexeme, 1 for a nonterminal;
// - triads, fold, same: 1 for a jump target, the lexeme the triad came from
//   (-1 for none), its index in the list before (-1 in the first list), what
//   the passes did to it (TPassMark);
// - asm: the index in "same" of the triad the line came from (-1 for a
//   line of the frame or of an earlier program), 1 for a program's first
//   line.
struct TWebViewRow {
    TWebViewId View;
    const char* Name;
    int Links;  // the numbers of a row
    const char* Fields[4];
};
const TWebViewRow& WebView(int view);
inline int WebLinks(int view) { return WebView(view).Links; }

// The page's check boxes, as bits of web_compile's third parameter.
enum TWebBox { wbDeleteConst = 1, wbDeleteSame = 2, wbOptimizeAsm = 4 };

// Everything the page must know of the module's memory and values, as one
// JSON object: the views with their rows' fields, where TWebAnswer keeps
// each word, the pass marks by value and the check boxes' bits.
std::string WebLayout();

// Makes the text of a row of a view when it is asked for.
class TRowMaker {
public:
    virtual ~TRowMaker() = default;
    // Row i's text into out, which it replaces.
    virtual void Row(std::string& out, size_t i) const = 0;
};

// A view's rows as the page reads them (see TWebAnswer): Text is null when
// Maker makes each row's text.
struct TWebRows {
    const char* Text;
    const uint32_t* Ends;
    const int32_t* Links;
    int32_t Rows;
    const TRowMaker* Maker;
};
// Row i's text, made into room when the view makes it; valid while room
// and the view are.
std::string_view RowText(const TWebRows& rows, size_t i, std::string& room);

struct TWebView {
    // Filled a row at a time, millions of rows on a large source: arrays
    // whose append is a test and a copy, inline. A string's or a vector's
    // append is a function of the library built beside the module, and its
    // call and loop took a tenth of the page's compilation.
    rtl::TPodArray<char> Text;
    rtl::TPodArray<uint32_t> Ends;  // row i is Text[Ends[i - 1], Ends[i]), Ends[-1] being 0
    rtl::TPodArray<int32_t> Links;  // WebLinks(view) numbers a row
    // When set, the rows' texts are not kept: each of the Made rows is
    // made when it is asked for.
    std::shared_ptr<const TRowMaker> Maker;
    size_t Made = 0;

    size_t Count() const { return Maker ? Made : Ends.size(); }
    void Row(std::string_view text) {
        Text.Append(text.data(), text.size());
        Ends.push_back(static_cast<uint32_t>(Text.size()));
    }
    // The numbers of the last row.
    template <size_t N>
    void Numbers(const int32_t (&numbers)[N]) {
        Links.Append(numbers, N);
    }
    // Room for rows more, of about bytes a row, with links numbers each.
    void Reserve(size_t rows, size_t bytes, int links) {
        Ends.reserve(Ends.size() + rows);
        Links.reserve(Links.size() + rows * static_cast<size_t>(links));
        Text.reserve(Text.size() + rows * bytes);
    }
    TWebRows Laid() const;
};

// What web_compile answers, laid out for the page to read as 32-bit words:
// for each view its text, ends, links and row count (and its maker, which
// only the module reads: null text means web_row); then the error, if
// any: its message (Windows-1251, its length), the bytes of the source it
// names and the lexeme (-1 for none).
struct TWebAnswer {
    TWebRows Views[wvCount];
    const char* ErrorText;
    int32_t ErrorLength;  // -1: no error
    int32_t ErrorStart;
    int32_t ErrorBytes;
    int32_t ErrorLexeme;
    // Filled by the module (WebCore.cpp), Windows-1251 with their lengths:
    // the status line, the triad legend, and the notice that the triads
    // and the commands are the last successful compilation's (Stale 1),
    // while the source does not compile.
    const char* StatusText;
    int32_t StatusLength;
    const char* LegendText;
    int32_t LegendLength;
    const char* NoticeText;
    int32_t NoticeLength;
    // Why the source did not compile, to stand beside the error's line.
    const char* ReasonText;
    int32_t ReasonLength;
    int32_t Stale;
    // The commands view shows the programs of earlier compilations before
    // the one of its triads, which starts at this row.
    int32_t CommandsFrom;
};

// What a click selects (show/StageSelection.h), as the page reads it: for
// each view its selected rows, how many, and the one to show (-1 for
// none); the bytes of the source marked (start -1 for none) and the note.
struct TWebSelection {
    struct {
        const int32_t* Rows;
        int32_t Count;
        int32_t Current;
    } Views[wvCount];
    int32_t SpanStart;
    int32_t SpanLength;
    const char* NoteText;  // Windows-1251
    int32_t NoteLength;
    // For a step of the parse trace: the cell of the precedence matrix it
    // read, as the grammar's matrix table's row and column; else -1.
    int32_t MatrixRow;
    int32_t MatrixColumn;
};

// Bytes the page takes away (a copy, a saved file), with their length.
struct TWebBytes {
    const char* Data;
    int32_t Length;
};

// The traces (show/TraceRows.h) as the page reads them: the scan, the
// parse and the build trace, each its count of rows as a 32-bit word;
// web_trace_line makes a row's line as the page draws it.
enum TWebTraceId { wtScan, wtParse, wtBuild, wtCount };
struct TWebTraces {
    int32_t Rows[wtCount];
};

class TWebTables : public TDumpWriter {
public:
    TWebTables(bool endMarkerRow, const rtl::TStringList& source) : EndMarkerRow(endMarkerRow), Source(source) {}

    void Lexemes(const TCompilation& c) override;
    void Tree(const TCompilation& c) override;
    void Triads(TStage stage, const TTriadList& triads) override;
    void ProgramLine(const std::string& line) override;
    int Fail(const std::string& message, const TCompilation* c, rtl::TExitStatus status) override;
    void Done() override { LinkTriads(); }

    const TWebAnswer& Answer();
    const TWebView& View(int view) const { return Views[view]; }

    // Called once the triads are built: from then on the compilation
    // cannot fail.
    std::function<void()> Built;
    // The commands view starts with these rows (earlier programs); the
    // program's own follow them.
    void CommandsAfter(const TWebView& earlier) {
        Views[wvAsm] = earlier;
        CommandsFrom = earlier.Ends.size();
    }

private:
    // The triads' links, once every pass has run: where each came from,
    // and its pass mark (the first list's say what became of it later).
    void LinkTriads();

    const bool EndMarkerRow;
    const rtl::TStringList& Source;
    TWebView Views[wvCount];
    const TCompilation* Compiled = nullptr;
    std::optional<TLexemeIndex> Index;
    size_t CommandsFrom = 0;
    std::string Error;
    bool Failed = false;
    int32_t ErrorStart = 0, ErrorBytes = 0, ErrorLexeme = -1;
    TWebAnswer Laid{};
};
