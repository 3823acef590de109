// The dump of a compilation as one JSON object, written as it goes: the
// stages as arrays, each entry with the links to the source and to the
// stage before it (the format is in docs/json-dump.md). Texts are built in
// Windows-1251 like the text dump's and turned into UTF-8 as they are
// written; only ASCII is escaped, so the turn leaves the escapes alone.
#include <optional>

#include "show/StageLinks.h"
#include "show/StageText.h"
#include "SysUtils.h"
#include "common/Json.h"

namespace {

std::string Number(int value) { return std::to_string(value); }
std::string NumberOrNull(int value, bool known) { return known ? std::to_string(value) : "null"; }

// The calls build on each other: Lexemes sets Compiled, Index and Spans, Tree reads Index, Triads
// reads Compiled and Index, and ProgramLine reads Compiled. Lexemes must therefore come first.
// Fail can come earlier, as it tests Index and makes its own spans.
class TJsonDumpWriter : public TDumpWriter {
public:
    TJsonDumpWriter(TStageDump& dump, bool endMarkerRow, const rtl::TStringList& source)
        : Dump(dump), EndMarkerRow(endMarkerRow), Source(source) {}

    void Lexemes(const TCompilation& c) override {
        Compiled = &c;
        Index.emplace(c.Lexemes);
        Spans.emplace(Source);
        Member("lexemes");
        // Index covers the whole list with or without the end marker's row, so a lexeme has the
        // same index in both dumps.
        const int count = EndMarkerRow ? c.Lexemes.Count() : c.SourceLexemes;
        for (int i = 0; i < count; ++i) {
            const TLexem& lexem = c.Lexemes.GetLexem(i);
            const TSourceSpan span = Spans->Of(lexem);
            Entry("{\"kind\": " + JsonQuoted(LexKindName(lexem.Kind())) + ", \"text\": " + JsonQuoted(LexemText(lexem)) +
                  ", \"line\": " + Number(lexem.Line()) + ", \"pos\": " + Number(lexem.Pos()) +
                  ", \"offset\": " + Number(lexem.Offset()) + ", \"start\": " + std::to_string(span.Start) +
                  ", \"length\": " + Number(span.Length) + "}");
        }
        EndArray();
    }

    void Tree(const TCompilation& c) override {
        Member("tree");
        for (const TFlatNode& node : FlatTree(*c.Root, *Index)) {
            std::string entry = "{\"text\": " + JsonQuoted(SymbolText(*node.Symbol));
            if (node.Symbol->SymbKind() == skNonterminal) entry += ", \"rule\": " + Number(node.Symbol->Rule());
            entry += ", \"parent\": " + Number(node.Parent) + ", \"first\": " + Number(node.First) +
                     ", \"last\": " + Number(node.Last) + "}";
            Entry(entry);
        }
        EndArray();
    }

    void Triads(TStage stage, const TTriadList& triads) override {
        const TCompilation& c = *Compiled;
        // Which triad as built each one is, and its number before the pass.
        const int pass = static_cast<int>(stage) - static_cast<int>(TStage::Triads);
        // The links are worked out again for each of the three lists, from the moves the
        // compilation kept.
        const TTriadLinks links(c);
        Member(stage == TStage::Triads ? "triads" : stage == TStage::Fold ? "fold" : "same");
        std::string text;
        for (int i = 0; i < triads.Count(); ++i) {
            // Previous does not check its index, so a triad past the links' count is kept away
            // from it and gets null. The first list has no list before it, so there too the result
            // is -1.
            const bool known = i < links.Count(pass);
            const int before = known && pass > 0 ? links.Previous(pass, i) : -1;
            const TLexem* origin = links.Origin(pass, i);
            const int lexeme = origin ? Index->Of(origin) : -1;
            text.clear();
            AppendTriadText(text, triads.Triad(i), i);
            // The indices count from 0 and the number of the triad before is written from 1: index
            // 0 gives 1, while -1 gives null. The lexeme's index is written as it is, from 0.
            Entry("{\"text\": " + JsonQuoted(text) + ", \"jump_target\": " +
                  (triads.Triad(i).IsJumpTarget ? "true" : "false") + ", \"lexeme\": " +
                  NumberOrNull(lexeme, lexeme >= 0) + ", \"previous\": " + NumberOrNull(before + 1, before >= 0) + "}");
        }
        EndArray();
    }

    void ProgramLine(const std::string& line) override {
        // The array is opened by the first line of the program, so a program without lines leaves
        // no "asm" member. EndProgram closes it.
        if (!ProgramStarted) Member("asm");
        ProgramStarted = true;
        // The compilation keeps its links: it gives the triad of each line
        // before the line.
        const std::vector<int32_t>& triads = Compiled->ProgramTriads;
        const size_t at = Line++;
        // Adding one turns the index into a number from 1 and leaves 0 for no triad: 4 is written
        // as 5, while -1 and a line past the end of the links both give null.
        const int triad = at < triads.size() ? triads[at] + 1 : 0;
        Entry("{\"text\": " + JsonQuoted(line) + ", \"triad\": " + NumberOrNull(triad, triad > 0) + "}");
    }

    int Fail(const std::string& message, const TCompilation* c, rtl::TExitStatus status) override {
        // A failure can come while the "asm" array is open; it has to be closed before "error" can
        // be a member of the object.
        EndProgram();
        std::string error = "{\"message\": " + JsonQuoted(message);
        if (c && c->Error.Lexem && Index) {
            const int at = Index->Of(c->Error.Lexem);
            error += ", \"lexeme\": " + NumberOrNull(at, at >= 0);
        }
        if (c && c->Error.Lexem) {
            // The spans are made here because Spans is empty when the failure comes before
            // Lexemes.
            const TSourceSpan span = TSourceSpans(Source).OfError(*c->Error.Lexem);
            error += ", \"start\": " + std::to_string(span.Start) + ", \"length\": " + std::to_string(span.Length);
        }
        // The error is an object and not an array, so it does not go through Member but takes its
        // comma or opening brace in the same way. Fail also closes the whole object; a call of
        // Done after it would write a second brace.
        Dump.Line(std::string(Members++ ? "," : "{") + "\"error\": " + error + "}");
        Dump.Line("}");
        Dump.Flush();
        return status;
    }

    void Done() override {
        EndProgram();
        Dump.Line(Members ? "}" : "{}");
        Dump.Flush();
    }

private:
    void Member(const char* name) {
        // The separator goes before a member, so nobody has to know which one is the last: the
        // first call writes {"lexemes": [ and the next one ,"tree": [.
        Dump.Line(std::string(Members++ ? "," : "{") + "\"" + name + "\": [");
        First = true;
    }
    void Entry(const std::string& entry) {
        Dump.Line(First ? entry : "," + entry);
        First = false;
    }
    void EndArray() { Dump.Line("]"); }
    void EndProgram() {
        if (ProgramStarted) EndArray();
        // Cleared so that a second call does not close the array again.
        ProgramStarted = false;
    }

    TStageDump& Dump;
    const bool EndMarkerRow;
    const rtl::TStringList& Source;
    size_t Line = 0;                // the program's next line
    const TCompilation* Compiled = nullptr;
    std::optional<TLexemeIndex> Index;
    std::optional<TSourceSpans> Spans;
    int Members = 0;
    bool First = true;
    bool ProgramStarted = false;
};

}  // namespace

std::unique_ptr<TDumpWriter> JsonDumpWriter(TStageDump& dump, bool endMarkerRow, const rtl::TStringList& source) {
    return std::make_unique<TJsonDumpWriter>(dump, endMarkerRow, source);
}
