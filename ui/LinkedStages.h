// The links between the views of a stages window: a lexeme, a tree node, a
// triad in any of the three panes, a command, or a place in the source
// selects itself and what is related to it on every other page, and the
// triad panes mark what each pass did to each triad. Compiled with each
// language, since it reads the language's compilation; the window holds
// one and hands it every compilation it shows.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Compile.h"
#include "show/StageLinks.h"
#include "StagesForm.h"

class TLinkedStages {
public:
    // commands: the commands view of a language that has one.
    TLinkedStages(ui::TStagesForm& form, ui::TTextView* commands = nullptr);

    // The compilation the source, the lexeme grid and the tree show (none
    // for a file that could not be read), and the one the triad panes show:
    // the last success, whose program the commands view shows from line
    // commandsFrom, made with optimizeAsm. After a success both are one.
    void Show(std::shared_ptr<const TCompilation> front, std::shared_ptr<const TCompilation> triads,
              int commandsFrom = 0, bool optimizeAsm = true);

    void FromSource(int offset);
    void FromLexeme(int lexeme);
    void FromNode(int viewNode);
    // The same for a nonterminal of the tree the pages show.
    void FromSymbol(const TSymbol& symbol);
    void FromTriad(int pass, int line);
    void FromCommand(int line);
    // The triad the first operand ^n of the line names, in the same pane.
    void JumpToOperand(int pass, int line);
    // The other panes scroll to the triad at the top of this one, or the
    // first after it that they hold.
    void ScrollWith(int pass, int topLine);

    // What the last link could not show (a triad a pass deleted), or
    // empty; the status line shows it.
    std::string Note;

private:
    // Worked out from the compilations when a link first needs them.
    const TLexemeIndex& Index();
    const std::vector<TFlatNode>& Flat();
    const TTriadLinks& Triads();
    // The final triad of each line of the program the commands view shows
    // last, from its first line on (-1 for the program's frame).
    const std::vector<int32_t>& CommandLines();
    int FlatOf(const void* symbol);
    int ViewNodeOf(int flat);
    void SelectLexemes(int first, int last);
    // Selects the triads made for the nodes flat..end (the triad panes and
    // the commands); returns whether there were any.
    bool SelectTriadsOf(int flat, int end);
    void SelectTriad(int built, int pass);
    void ClearTriadLinks();
    void SetNote(std::string note);
    bool SameSource() const { return Front && Front == Back; }
    void MarkPasses();

    ui::TStagesForm& Form;
    ui::TTextView* Commands;
    ui::TTextView* Panes[3];
    std::shared_ptr<const TCompilation> Front, Back;
    int CommandsFrom = 0;
    bool OptimizeAsm = true;

    std::optional<TLexemeIndex> LexemeIndex;
    std::optional<TSourceSpans> Spans;
    std::vector<TFlatNode> FlatNodes;
    std::vector<int> SubtreeEnd;                         // by flat index
    std::unordered_map<const void*, int> FlatBySymbol;
    std::vector<int> ViewNodeByFlat;                     // -1 for none
    std::vector<int> ViewNodeByLexeme;
    std::optional<TTriadLinks> Links;
    std::vector<std::pair<int, int>> TriadsByNode;       // (flat index, triad as built), sorted
    std::vector<int32_t> CommandTriad;  // see CommandLines
    bool CommandsKnown = false;
};
