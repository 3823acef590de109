/*
 * Makes the pictures of a compilation as DOT text and translates between their node names and the
 * selection shared with the other pages. MakePicture fills a TPicture, whose Folded, From and
 * Blocks are kept because ClickPicture and PictureNodeOf later need them to interpret a node name
 * or a selected row. Numbers in node names are pre-order indexes for the tree and block indexes
 * for the flow graphs.
 */
#include "show/Pictures.h"

#include <algorithm>

#include "SysUtils.h"

namespace {

constexpr TText kTitles[] = {TText::PictureTree, TText::PictureCfgTriads, TText::PictureCfgFold, TText::PictureCfgSame,
                             TText::PictureAutomaton};
constexpr const char* kFileNames[] = {"tree", "cfg-triads", "cfg-fold", "cfg-same", "automaton"};
// Both tables are indexed by the value of TPictureKind; this checks their lengths, while their
// order has to be kept by hand.
static_assert(std::size(kTitles) == PictureKindCount && std::size(kFileNames) == PictureKindCount);

// The number of a node named n12 or u12, or -1.
int NodeNumber(const std::string& name) {
    // At most nine digits pass, so the largest number, 999999999, still fits an int. For "n12" the
    // loop below makes 1, then 1 * 10 + 2 = 12.
    if (name.size() < 2 || name.size() > 10 || (name[0] != 'n' && name[0] != 'u')) return -1;
    int number = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

// The scanner never changes: its automaton is found once.
const TAutomaton& LanguageAutomaton() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TAutomaton automaton = ScannerAutomaton();
    return automaton;
}

}  // namespace

TText PictureTitle(TPictureKind kind) { return kTitles[static_cast<int>(kind)]; }
const char* PictureFileName(TPictureKind kind) { return kFileNames[static_cast<int>(kind)]; }

TPicture MakePicture(TPictureKind kind, const TCompilation* front, const TCompilation* back, int from,
                     TLanguage language) {
    TPicture p;
    p.Kind = kind;
    switch (kind) {
    case TPictureKind::Tree:
        if (front && front->Root) {
            TTreePicture tree = TreePicture(*front->Root, language, from, kPictureMaxNodes);
            p.From = std::max(from, 0);
            p.Dot = std::move(tree.Dot);
            p.Folded = std::move(tree.Folded);
            // Nodes count from 0 but the notice counts from 1: node 4 is announced as 5. For a
            // subtree this notice takes precedence over the one about folding.
            if (p.From > 0)
                p.Notice = rtl::Format(Tx(TText::PictureSubtree, language), {static_cast<long long>(p.From) + 1, tree.Total});
            else if (tree.Shown < tree.Total)
                p.Notice = rtl::Format(Tx(TText::PictureFolded, language), {tree.Total, tree.Shown});
        }
        break;
    case TPictureKind::Automaton: p.Dot = AutomatonDot(LanguageAutomaton(), language); break;
    default: {
        const TTriadList* list = !back                                  ? nullptr
                                 : kind == TPictureKind::FlowTriads ? &back->Built
                                 : kind == TPictureKind::FlowFold   ? &back->Folded
                                                                    : &back->Triads;
        // A missing compilation or an empty list leaves both texts empty, and the check at the end
        // supplies the notice.
        if (!list || list->Count() == 0) break;
        p.Blocks = FlowBlocks(*list);
        // The blocks are counted before drawing; above the limit Dot stays empty and the notice
        // takes its place.
        if (static_cast<int>(p.Blocks.size()) > kPictureMaxNodes)
            p.Notice = rtl::Format(Tx(TText::PictureTooLarge, language), {static_cast<long long>(p.Blocks.size())});
        else
            p.Dot = FlowDot(*list, language);
        break;
    }
    }
    if (p.Dot.empty() && p.Notice.empty()) p.Notice = Tx(TText::PictureNone, language);
    return p;
}

TPictureClick ClickPicture(const TPicture& picture, const std::string& node) {
    TPictureClick click;
    const int number = NodeNumber(node);
    if (number < 0) return click;
    switch (picture.Kind) {
    case TPictureKind::Tree:
        // A folded node, or the parent above a subtree, is drawn with its
        // own subtree.
        click.Redraw = node[0] == 'u' || std::find(picture.Folded.begin(), picture.Folded.end(), number) != picture.Folded.end();
        // A plain click keeps the current root, so the picture stays as it is and just the
        // selection moves.
        click.From = click.Redraw ? number : picture.From;
        click.View = svTree;
        click.Row = number;
        // Always named with "n", even after a click on "u12": once redrawn from 12, that node is
        // the root of the drawing and is called "n12".
        click.Node = "n" + std::to_string(number);
        break;
    case TPictureKind::Automaton: click.Node = node; break;
    default:
        if (number < static_cast<int>(picture.Blocks.size())) {
            // The views from svTriads on must follow the order of the flow kinds. FlowFold is one
            // past FlowTriads, so it gives the view one past svTriads.
            click.View = static_cast<TSelectView>(svTriads + static_cast<int>(picture.Kind) -
                                                  static_cast<int>(TPictureKind::FlowTriads));
            click.Row = picture.Blocks[static_cast<size_t>(number)].First;
            click.Node = node;
        }
        break;
    }
    return click;
}

std::string PictureNodeOf(const TPicture& picture, const TSelection& s) {
    if (picture.Dot.empty() || picture.Kind == TPictureKind::Automaton) return "";
    if (picture.Kind == TPictureKind::Tree) return s.Current[svTree] >= 0 ? "n" + std::to_string(s.Current[svTree]) : "";
    // The inverse of the mapping in ClickPicture, with the same demand on the order of the views.
    const int line = s.Current[svTriads + static_cast<size_t>(picture.Kind) - static_cast<size_t>(TPictureKind::FlowTriads)];
    for (size_t b = 0; line >= 0 && b < picture.Blocks.size(); ++b)
        if (picture.Blocks[b].First <= line && line <= picture.Blocks[b].Last) return "n" + std::to_string(b);
    return "";
}
