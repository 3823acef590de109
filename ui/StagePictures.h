// The pictures page of a stages window: the syntax tree, the control flow
// of each triad list and the scanner's automaton, as Graphviz DOT
// (show/Dot.h) that the face lays out. A picture is made when its page is
// open, for what the other pages show; it is linked like them: a click on
// a node of the tree, or on a block, selects it (its first triad) on every
// page, and what they select is selected in the picture. A tree too large
// to draw whole is folded below the levels that fit, and a click on a
// folded node draws its subtree; a graph too large says so. Compiled with
// each language, as the links are.
#pragma once

#include <memory>
#include <optional>

#include "Compile.h"
#include "LinkedStages.h"
#include "show/Dot.h"
#include "StagesForm.h"

class TStagePictures {
public:
    // The pictures there are, in the order of the choice's menu.
    enum class TKind { Tree, FlowTriads, FlowFold, FlowSame, Automaton };
    // The most nodes a picture is drawn with: a few hundred lay out in a
    // blink, thousands take seconds.
    static constexpr int kMaxNodes = 400;

    TStagePictures(ui::TStagesForm& form, TLinkedStages& links);

    // As TLinkedStages::Show.
    void Show(std::shared_ptr<const TCompilation> front, std::shared_ptr<const TCompilation> triads);
    void Choose(TKind kind);
    TKind Chosen() const { return Kind; }
    // The menu, the notice and the picture's words again, in the
    // interface language.
    void TellAgain();

private:
    void PageOpened();
    void Draw();
    // What the page showed goes until it is drawn again.
    void Forget();
    void Clicked(const std::string& node);
    void Follow(const TSelection& s);
    const TTriadList* Flow() const;
    bool Open() const;

    ui::TStagesForm& Form;
    TLinkedStages& Links;
    std::shared_ptr<const TCompilation> Front, Back;
    TKind Kind = TKind::Tree;
    int From = 0;                   // the tree's node whose subtree is drawn
    std::vector<int> Folded;        // the tree's nodes drawn folded
    std::vector<TFlowBlock> Blocks;  // of the control flow drawn
    bool Drawn = false;             // for what is shown now
    std::optional<TAutomaton> Automaton;
};
