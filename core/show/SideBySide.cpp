/*
 * Compiles a source under a chosen set of passes and lines up two such results triad by triad.
 * Origins traces each row of a later list back to the generated triad it came from, and
 * MatchTriadRows merges the two lists by those origins. SideBySideTable takes the matched rows,
 * sets the commands of each triad beside it and marks what differs. TellSideBySide then writes the
 * headers and the label from the count alone, so they can be written again without repeating the
 * comparison.
 */
#include "show/SideBySide.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "Language.h"
#include "show/ColumnWidth.h"
#include "show/Timeline.h"
#include "SysUtils.h"

namespace {

// Each row of the stage's list: the generated triad it came from.
std::vector<int> Origins(const TCompilation& c, TStage stage) {
    const int built = c.Built.Count();
    // Entry i holds the row where generated triad i stands now, or -1 once it is gone. Before any
    // pass that is i itself, which is also the answer for the Triads stage.
    std::vector<int> fromBuilt(static_cast<size_t>(built));
    for (int i = 0; i < built; ++i) fromBuilt[static_cast<size_t>(i)] = i;
    if (stage == TStage::Triads) return fromBuilt;
    // Where each generated triad went: through folding, then the removal.
    const auto follow = [&](const std::vector<int32_t>& moves, int count) {
        // Each call moves fromBuilt on by one pass, so the calls must come in the order of the
        // passes.
        std::vector<int> rows(static_cast<size_t>(count), -1);
        for (int i = 0; i < built; ++i) {
            int& at = fromBuilt[static_cast<size_t>(i)];
            // An empty move list leaves each row where it was; a row past the end of a list that
            // is not empty counts as gone.
            at = at < 0 || moves.empty() ? at : at < static_cast<int>(moves.size()) ? moves[static_cast<size_t>(at)] : -1;
            // The first generated triad to reach a row becomes its origin: with moves {0, 0, 1}
            // triads 0 and 1 both land on row 0, which keeps 0, and row 1 gets 2.
            if (at >= 0 && at < count && rows[static_cast<size_t>(at)] < 0) rows[static_cast<size_t>(at)] = i;
        }
        return rows;
    };
    // Done for the Same stage too, because SameMoves starts from the rows that folding left.
    std::vector<int> rows = follow(c.FoldMoves, c.Folded.Count());
    if (stage == TStage::Fold) return rows;
    return follow(c.SameMoves, c.Triads.Count());
}

// The choice must agree with Origins, whose result is indexed by the rows of this list.
const TTriadList& ListOf(const TCompilation& c, TStage stage) {
    return stage == TStage::Triads ? c.Built : stage == TStage::Fold ? c.Folded : c.Triads;
}

// What a row computes: its kind and operands, a triad operand as the
// generated triad it names.
std::string Meaning(const TTriadList& list, int row, const std::vector<int>& origins) {
    const TTriad& t = list.Triad(row);
    std::string text = std::to_string(static_cast<int>(t.Kind));
    for (int i = 1; i <= 2; ++i) {
        const TTriadArg& arg = t.Arg(i);
        if (arg.Kind == akTriad) {
            const int at = arg.Value >= 0 && arg.Value < static_cast<int>(origins.size()) ? origins[static_cast<size_t>(arg.Value)] : -1;
            // An operand naming row 5 that came from triad 7 is written ^7, so renumbering by a
            // pass makes no difference. If the origin of row 5 is unknown it becomes ^-6, which
            // cannot be mistaken for a generated triad.
            text += " ^" + std::to_string(at >= 0 ? at : -1 - arg.Value);
        } else {
            text += (arg.Kind == akIdent ? " v" : " #") + std::to_string(arg.Value);
        }
    }
    return text;
}

}  // namespace

std::vector<TSideRow> MatchTriadRows(const TCompilation& a, const TCompilation& b, TStage stage) {
    const std::vector<int> left = Origins(a, stage), right = Origins(b, stage);
    const TTriadList &leftList = ListOf(a, stage), &rightList = ListOf(b, stage);
    std::vector<TSideRow> rows;
    // Both in the order of their origins: merged as two sorted runs. A row
    // whose origin is unknown stands where it is.
    const size_t lefts = left.size(), rights = right.size();
    size_t i = 0, j = 0;
    // Every turn takes a row from at least one side, so the loop ends. Origins {0, 1, 2} against
    // {0, 2} give the pairs (0, 0), (1, -1) and (2, 1).
    while (i < lefts || j < rights) {
        TSideRow row;
        if (i < lefts && j < rights && left[i] >= 0 && left[i] == right[j]) {
            row = {static_cast<int>(i++), static_cast<int>(j++), false};
            row.Differs = Meaning(leftList, row.Left, left) != Meaning(rightList, row.Right, right);
        } else if (j >= rights || (i < lefts && (left[i] < 0 || (right[j] >= 0 && left[i] < right[j])))) {
            // The left row stands alone when the right list has run out, when its own origin is
            // unknown, or when it came from an earlier triad than the right one.
            row = {static_cast<int>(i++), -1, true};
        } else {
            row = {-1, static_cast<int>(j++), true};
        }
        rows.push_back(row);
    }
    return rows;
}

std::unique_ptr<TCompilation> CompileSide(const rtl::TStringList& source, unsigned passes) {
    TCompileOptions options;
    options.FoldConstants = passes & spFold;
    options.DeleteConstTriads = passes & spDeleteConst;
    options.RemoveSame = passes & spSame;
    options.DeleteSameTriads = passes & spDeleteSame;
    options.OptimizeAsm = passes & spShortCommands;
    // Origins needs the lists between the passes, and CommandsByTriad needs the program as lines.
    options.KeepTriadStages = true;
    options.KeepLinks = true;
    options.Program = TProgramTarget::Lines;
    return Compile(source, options);
}

namespace {

// The commands of each triad of a compilation's final list: the texts of
// its program's lines, by triad; none for a language without commands.
std::vector<std::vector<std::string>> CommandsByTriad(const TCompilation& c, bool shortCommands) {
    std::vector<std::vector<std::string>> commands;
    const std::vector<int32_t> lineTriads = CommandTriads(c, shortCommands);
    // The empty result tells SideBySideTable that this side has no commands to show.
    if (lineTriads.empty()) return commands;
    commands.resize(static_cast<size_t>(c.Triads.Count()));
    const int lines = std::min(static_cast<int>(lineTriads.size()), c.Program.Count());
    for (int line = 0; line < lines; ++line) {
        const int32_t t = lineTriads[static_cast<size_t>(line)];
        // A line that belongs to no triad of the final list has no row to stand in.
        if (t < 0 || t >= c.Triads.Count()) continue;
        if (std::string text = CommandText(c.Program[line]); !text.empty())
            commands[static_cast<size_t>(t)].push_back(std::move(text));
    }
    return commands;
}

// A command as compared with the other side's: its labels without their
// numbers, which count the triads of each list and so differ wherever a
// pass removed one before them.
std::string CommandKey(std::string_view command) {
    // "@M12" and "@M9" both give "@M". Digits that do not follow an @ and its letters are kept, so
    // commands with different constants still differ. The casts are needed because a Windows-1251
    // letter may be negative as a char, which isalpha and isdigit do not accept.
    std::string key;
    for (size_t i = 0; i < command.size(); ++i) {
        key += command[i];
        if (command[i] != '@') continue;
        while (i + 1 < command.size() && std::isalpha(static_cast<unsigned char>(command[i + 1]))) key += command[++i];
        while (i + 1 < command.size() && std::isdigit(static_cast<unsigned char>(command[i + 1]))) ++i;
    }
    return key;
}

std::string RowText(const TTriadList& list, int row) { return row < 0 ? "" : TriadLine(list.Triad(row), row); }

}  // namespace

void TellSideBySide(TRunTable& t, const TSideCount& count, TLanguage language) {
    t.Headers = {Tx(TText::SideLeftTriads, language)};
    if (count.Commands) t.Headers.push_back(Tx(TText::SideLeftCommands, language));
    t.Headers.push_back(Tx(TText::SideRightTriads, language));
    if (count.Commands) t.Headers.push_back(Tx(TText::SideRightCommands, language));
    // Columns that already have a width keep it and new ones start at 160, so a filled table can
    // be told again in another language.
    t.Widths.resize(t.Headers.size(), 160);
    for (size_t col = 0; col < t.Headers.size(); ++col) WidenFor(t.Widths[col], t.Headers[col]);
    if (count.Rows < 0) {
        t.Label = Tx(TText::SideNoProgram, language);
        return;
    }
    // Rows counts matched triads, not lines of the grid, of which one match may take several.
    t.Label = rtl::Format(Tx(TText::SideSummary, language), {count.Rows, count.Differ});
    if (count.Cut) t.Label += rtl::Format(Tx(TText::SideCut, language), {kSideMaxRows});
}

TRunTable SideBySideTable(const TCompilation* a, const TCompilation* b, unsigned passesA, unsigned passesB,
                          TLanguage language, TSideCount* counted) {
    TRunTable t;
    const bool both = a && b && a->Succeeded() && b->Succeeded();
    const std::vector<std::vector<std::string>> left = both ? CommandsByTriad(*a, passesA & spShortCommands)
                                                            : std::vector<std::vector<std::string>>{},
                                                right = both ? CommandsByTriad(*b, passesB & spShortCommands)
                                                             : std::vector<std::vector<std::string>>{};
    TSideCount count;
    count.Commands = !left.empty() || !right.empty();
    const bool commands = count.Commands;
    // Both ways out go through here, so the caller's count is filled even when nothing was
    // compared.
    const auto told = [&] {
        TellSideBySide(t, count, language);
        if (counted) *counted = count;
        return t;
    };
    t.Widths.assign(commands ? 4 : 2, 160);
    if (!both) return told();
    const std::vector<TSideRow> rows = MatchTriadRows(*a, *b, TStage::Same);
    const auto commandsOf = [](const std::vector<std::vector<std::string>>& all, int row) {
        // Static, because the reference handed back must outlive the call.
        static const std::vector<std::string> kNone;
        return row >= 0 && row < static_cast<int>(all.size()) ? std::cref(all[static_cast<size_t>(row)]) : std::cref(kNone);
    };
    for (const TSideRow& row : rows) {
        const std::vector<std::string>& l = commandsOf(left, row.Left);
        const std::vector<std::string>& r = commandsOf(right, row.Right);
        bool commandsDiffer = l.size() != r.size();
        // At least one line, so a triad without commands still shows. Three commands against one
        // take three lines, with the triads on the first and blanks for the shorter side on the
        // other two.
        const size_t height = std::max<size_t>({1, l.size(), r.size()});
        for (size_t k = 0; k < height; ++k) {
            const std::string none;
            const std::string& lc = k < l.size() ? l[k] : none;
            const std::string& rc = k < r.size() ? r[k] : none;
            const bool differs = CommandKey(lc) != CommandKey(rc);
            commandsDiffer = commandsDiffer || differs;
            if (static_cast<int>(t.Rows.size()) >= kSideMaxRows) {
                // The loop goes on instead of stopping, so Differ also counts the rows beyond the
                // limit.
                count.Cut = true;
                continue;
            }
            std::vector<TRunCell> cells;
            cells.push_back({k == 0 ? RowText(a->Triads, row.Left) : "", k == 0 && row.Differs});
            if (commands) cells.push_back({lc, differs});
            cells.push_back({k == 0 ? RowText(b->Triads, row.Right) : "", k == 0 && row.Differs});
            if (commands) cells.push_back({rc, differs});
            for (size_t col = 0; col < cells.size(); ++col) WidenFor(t.Widths[col], cells[col].Text);
            t.Rows.push_back(std::move(cells));
        }
        // A matched row adds at most 1, however many of its commands differ.
        count.Differ += row.Differs || commandsDiffer;
    }
    // Until this point Rows is -1, which TellSideBySide reports as no program.
    count.Rows = static_cast<int>(rows.size());
    return told();
}
