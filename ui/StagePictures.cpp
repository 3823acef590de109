#include "StagePictures.h"

#include <algorithm>

#include "SysUtils.h"
#include "Texts.h"

namespace {

constexpr TText kMenu[] = {TText::PictureTree, TText::PictureCfgTriads, TText::PictureCfgFold, TText::PictureCfgSame,
                           TText::PictureAutomaton};
constexpr const char* kSaveNames[] = {"tree", "cfg-triads", "cfg-fold", "cfg-same", "automaton"};

// The number of a node named n12 or u12, or -1.
int NodeNumber(const std::string& name) {
    if (name.size() < 2 || (name[0] != 'n' && name[0] != 'u')) return -1;
    int number = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || number > 100000000) return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

}  // namespace

TStagePictures::TStagePictures(ui::TStagesForm& form, TLinkedStages& links) : Form(form), Links(links) {
    // The trace pages have the page control's word first.
    Form.PageControl1.OnChange = [this, opened = Form.PageControl1.OnChange] {
        if (opened) opened();
        PageOpened();
    };
    Form.BtnPicture.OnChoose = [this](int item) { Choose(static_cast<TKind>(item)); };
    Form.Picture.OnNodeClick = [this](const std::string& node) { Clicked(node); };
    Links.OnApplied = [this](const TSelection& s) { Follow(s); };
    TellAgain();
}

bool TStagePictures::Open() const {
    const auto& pages = Form.PageControl1.Pages;
    const int at = Form.PageControl1.ActivePageIndex;
    return at >= 0 && at < static_cast<int>(pages.size()) && pages[static_cast<size_t>(at)] == &Form.SheetPictures;
}

void TStagePictures::Show(std::shared_ptr<const TCompilation> front, std::shared_ptr<const TCompilation> triads) {
    Front = std::move(front);
    Back = std::move(triads);
    From = 0;
    Drawn = false;
    if (Open()) Draw();
    else Forget();
}

void TStagePictures::Forget() {
    if (!Form.Picture.Dot.empty()) Form.Picture.SetDot("");
    if (!Form.LabelPicture.Caption.empty()) {
        Form.LabelPicture.Caption.clear();
        Form.LabelPicture.Changed();
    }
}

void TStagePictures::PageOpened() {
    if (Open() && !Drawn) Draw();
}

void TStagePictures::Choose(TKind kind) {
    Kind = kind;
    From = 0;
    TellAgain();
}

void TStagePictures::TellAgain() {
    Form.BtnPicture.MenuItems.clear();
    for (TText item : kMenu) Form.BtnPicture.MenuItems.push_back(UiText(item));
    Form.BtnPicture.MenuTicked = static_cast<int>(Kind);
    Form.BtnPicture.Caption = UiText(kMenu[static_cast<int>(Kind)]);
    Form.BtnPicture.Changed();
    // The picture's words are the interface language's too.
    Drawn = false;
    if (Open()) Draw();
    else Forget();
}

const TTriadList* TStagePictures::Flow() const {
    if (!Back) return nullptr;
    switch (Kind) {
    case TKind::FlowTriads: return &Back->Built;
    case TKind::FlowFold: return &Back->Folded;
    case TKind::FlowSame: return &Back->Triads;
    default: return nullptr;
    }
}

void TStagePictures::Draw() {
    Drawn = true;
    Folded.clear();
    Blocks.clear();
    const TLanguage language = InterfaceLanguage();
    std::string dot, notice;
    switch (Kind) {
    case TKind::Tree:
        if (Front && Front->Root) {
            const TTreePicture picture = TreePicture(*Front->Root, language, From, kMaxNodes);
            dot = picture.Dot;
            Folded = picture.Folded;
            if (From > 0)
                notice = rtl::Format(UiText(TText::PictureSubtree), {static_cast<long long>(From) + 1, picture.Total});
            else if (picture.Shown < picture.Total)
                notice = rtl::Format(UiText(TText::PictureFolded), {picture.Total, picture.Shown});
        }
        break;
    case TKind::Automaton:
        if (!Automaton) Automaton = ScannerAutomaton();
        dot = AutomatonDot(*Automaton, language);
        break;
    default:
        if (const TTriadList* list = Flow(); list && list->Count() > 0) {
            Blocks = FlowBlocks(*list);
            if (static_cast<int>(Blocks.size()) > kMaxNodes)
                notice = rtl::Format(UiText(TText::PictureTooLarge), {static_cast<long long>(Blocks.size())});
            else
                dot = FlowDot(*list, language);
        }
        break;
    }
    if (dot.empty() && notice.empty()) notice = UiText(TText::PictureNone);
    Form.Picture.SaveName = kSaveNames[static_cast<int>(Kind)];
    Form.Picture.SetDot(std::move(dot));
    Form.LabelPicture.Caption = notice;
    Form.LabelPicture.Changed();
}

void TStagePictures::Clicked(const std::string& node) {
    const int number = NodeNumber(node);
    if (number < 0) return;
    switch (Kind) {
    case TKind::Tree:
        // A folded node, or the parent above a subtree, is drawn with its
        // own subtree.
        if (node[0] == 'u' || std::find(Folded.begin(), Folded.end(), number) != Folded.end()) {
            From = number;
            Draw();
        }
        Links.FromNode(Links.ViewNodeOf(number));
        Form.Picture.Select("n" + std::to_string(number));
        break;
    case TKind::Automaton: Form.Picture.Select(node); break;
    default:
        if (number < static_cast<int>(Blocks.size())) {
            Links.FromTriad(static_cast<int>(Kind) - static_cast<int>(TKind::FlowTriads), Blocks[static_cast<size_t>(number)].First);
            Form.Picture.Select(node);
        }
        break;
    }
}

void TStagePictures::Follow(const TSelection& s) {
    if (!Drawn || Form.Picture.Dot.empty()) return;
    if (Kind == TKind::Tree) {
        const int node = s.Current[svTree];
        if (node >= 0) Form.Picture.Select("n" + std::to_string(node));
        return;
    }
    if (Kind == TKind::Automaton) return;
    const int line = s.Current[svTriads + static_cast<size_t>(Kind) - static_cast<size_t>(TKind::FlowTriads)];
    if (line < 0) return;
    for (size_t b = 0; b < Blocks.size(); ++b)
        if (Blocks[b].First <= line && line <= Blocks[b].Last) {
            Form.Picture.Select("n" + std::to_string(b));
            return;
        }
}
