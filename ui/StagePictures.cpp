/*
 * Keeps one picture in step with the compilation, the chosen kind and the interface language. A
 * change of any of these clears Drawn; the picture is then made at once if the page is open, or
 * else when it is next turned to, and Forget empties the page until then. Shown is the picture
 * last made, and both clicks and selections from other pages are resolved against it.
 */
#include "StagePictures.h"

#include "Texts.h"

TStagePictures::TStagePictures(ui::TStagesForm& form, TLinkedStages& links) : Form(form), Links(links) {
    // The trace pages have the page control's word first.
    Form.PageControl1.OnChange = [this, opened = Form.PageControl1.OnChange] {
        if (opened) opened();
        PageOpened();
    };
    Form.BtnPicture.OnChoose = [this](int item) { Choose(static_cast<TPictureKind>(item)); };
    Form.Picture.OnNodeClick = [this](const std::string& node) { Clicked(node); };
    Links.OnApplied = [this](const TSelection& s) {
        // While Drawn is false, Shown may belong to an earlier compilation. A selection that has
        // no node here leaves the framed node as it was.
        if (Drawn) {
            if (std::string node = PictureNodeOf(Shown, s); !node.empty()) Form.Picture.Select(std::move(node));
        }
    };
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

void TStagePictures::PageOpened() {
    if (Open() && !Drawn) Draw();
}

void TStagePictures::Choose(TPictureKind kind) {
    Kind = kind;
    From = 0;
    TellAgain();
}

void TStagePictures::TellAgain() {
    Form.BtnPicture.MenuItems.clear();
    // Filled in the order of the kinds' numbers, because OnChoose casts the item number back to a
    // kind.
    for (int kind = 0; kind < PictureKindCount; ++kind)
        Form.BtnPicture.MenuItems.push_back(UiText(PictureTitle(static_cast<TPictureKind>(kind))));
    Form.BtnPicture.MenuTicked = static_cast<int>(Kind);
    Form.BtnPicture.Caption = UiText(PictureTitle(Kind));
    Form.BtnPicture.Changed();
    // The picture's words are the interface language's too.
    Drawn = false;
    if (Open()) Draw();
    else Forget();
}

void TStagePictures::Forget() {
    // SetDot raises Version even for equal text, so an empty picture is not emptied again.
    if (!Form.Picture.Dot.empty()) Form.Picture.SetDot("");
    if (!Form.LabelPicture.Caption.empty()) {
        Form.LabelPicture.Caption.clear();
        Form.LabelPicture.Changed();
    }
}

void TStagePictures::Draw() {
    Drawn = true;
    Shown = MakePicture(Kind, Front.get(), Back.get(), From, InterfaceLanguage());
    Form.Picture.SaveName = PictureFileName(Kind);
    Form.Picture.SetDot(Shown.Dot);
    Form.LabelPicture.Caption = Shown.Notice;
    Form.LabelPicture.Changed();
}

void TStagePictures::Clicked(const std::string& node) {
    const TPictureClick click = ClickPicture(Shown, node);
    if (click.Redraw) {
        From = click.From;
        Draw();
    }
    // svCount stands for no view; a triad view's distance from svTriads is its list number. The
    // node is selected after any Draw, whose SetDot clears Selected.
    if (click.View == svTree) Links.FromNode(Links.ViewNodeOf(click.Row));
    else if (click.View != svCount) Links.FromTriad(click.View - svTriads, click.Row);
    if (!click.Node.empty()) Form.Picture.Select(click.Node);
}
