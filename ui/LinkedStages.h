// The links between the views of a stages window: a lexeme, a tree node, a
// triad in any of the three panes, a command, or a place in the source
// selects itself and what is related to it on every other page, and the
// triad panes mark what each pass did to each triad. Compiled with each
// language, since it reads the language's compilation; the window holds
// one and hands it every compilation it shows.
#pragma once

#include <array>
#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Compile.h"
#include "show/StageSelection.h"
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
    // The legend and the notice of what is shown, again in the interface
    // language (the last note is dropped).
    void TellAgain();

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

    // What the last link could not show (a triad a pass deleted, a line
    // of the program that came from no triad), or empty; the status line
    // shows it.
    std::string Note;

    // What a click selects is the selector's; the window shows it (Apply).
    // Made at the first click after Show, when the pages are filled.
    TStageSelector& Selector();
    // Front's tree flat and indexed, when c is front (none otherwise), for
    // what else would index it again.
    std::shared_ptr<const TTreeIndex> TreeIndexOf(const TCompilation* c) {
        return c && c == Front.get() ? Selector().TreeIndex() : nullptr;
    }
    void Apply(const TSelection& s);
    // Told each selection applied, after the pages (the pictures follow).
    std::function<void(const TSelection&)> OnApplied;
    // The tree view's node of a node of the tree in pre-order, and back.
    int ViewNodeOf(int node);
    int NodeOfView(int viewNode);

private:
    void SetNote(std::string note);
    // Marks what each pass did to each triad; the triad legend.
    std::string MarkPasses();
    // The triad legend of what the panes show, or empty.
    std::string Legend() const;

    ui::TStagesForm& Form;
    ui::TTextView* Commands;
    ui::TTextView* Panes[3];
    std::shared_ptr<const TCompilation> Front, Back;
    int CommandsFrom = 0;
    bool OptimizeAsm = true;
    std::optional<TStageSelector> Selection;
    std::string StatusBeforeNote;
    std::vector<int> ViewNodeByNode;  // -1 for none
    // The triads each pane holds, once MarkPasses has counted them.
    std::optional<std::array<int, 3>> Counts;
};
