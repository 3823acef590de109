// The pictures the windows and the page draw of a compilation (show/Dot.h
// makes their DOT): which there are, when one is folded or too large, what
// a click on a node of one selects, and which node a selection frames. The
// faces only lay the DOT out and hand the clicks back.
#pragma once

#include <string>
#include <vector>

#include "Compile.h"
#include "show/Dot.h"
#include "show/StageSelection.h"

// In the order of the faces' menus.
enum class TPictureKind : uint8_t { Tree, FlowTriads, FlowFold, FlowSame, Automaton };
constexpr int PictureKindCount = 5;
// The most nodes a picture is drawn with: a few hundred lay out in a
// blink, thousands take seconds.
constexpr int kPictureMaxNodes = 400;

struct TPicture {
    TPictureKind Kind = TPictureKind::Tree;
    std::string Dot;     // empty: nothing to draw
    std::string Notice;  // what is folded, too large or missing (Windows-1251)
    int From = 0;        // the tree's node whose subtree is drawn
    std::vector<int> Folded;
    std::vector<TFlowBlock> Blocks;
};

// The menu's line of a kind, and the name a saved file gets.
TText PictureTitle(TPictureKind kind);
const char* PictureFileName(TPictureKind kind);

// The picture of the kind: the tree of front (the subtree of node from),
// the control flow of one of back's triad lists, the scanner's automaton.
TPicture MakePicture(TPictureKind kind, const TCompilation* front, const TCompilation* back, int from,
                     TLanguage language);

// What a click on the picture's node (by its name in the DOT) does: the
// tree drawn from another node (redraw, from), and what it selects on the
// other pages (a node of the tree in pre-order, or the first triad of a
// block), the node framed.
struct TPictureClick {
    bool Redraw = false;
    int From = 0;
    TSelectView View = svCount;  // none
    int Row = -1;
    std::string Node;
};
TPictureClick ClickPicture(const TPicture& picture, const std::string& node);
// The node a selection of the other pages frames in the picture, or "".
std::string PictureNodeOf(const TPicture& picture, const TSelection& selection);
