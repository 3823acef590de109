// The pictures page of a stages window (show/Pictures.h): the syntax tree,
// the control flow of each triad list and the scanner's automaton, which
// the face lays out. A picture is made when its page is open, for what the
// other pages show, and is linked like them: a click on a node of the tree
// or on a block selects it (its first triad) on every page, and what they
// select is framed in the picture. Compiled with each language, as the
// links are.
#pragma once

#include <memory>

#include "Compile.h"
#include "LinkedStages.h"
#include "show/Pictures.h"
#include "StagesForm.h"

class TStagePictures {
public:
    TStagePictures(ui::TStagesForm& form, TLinkedStages& links);

    // As TLinkedStages::Show.
    void Show(std::shared_ptr<const TCompilation> front, std::shared_ptr<const TCompilation> triads);
    void Choose(TPictureKind kind);
    // The menu, the notice and the picture's words again, in the
    // interface language.
    void TellAgain();

private:
    void PageOpened();
    void Draw();
    // What the page showed goes until it is drawn again.
    void Forget();
    void Clicked(const std::string& node);
    bool Open() const;

    ui::TStagesForm& Form;
    TLinkedStages& Links;
    std::shared_ptr<const TCompilation> Front, Back;
    TPictureKind Kind = TPictureKind::Tree;
    int From = 0;
    TPicture Shown;
    bool Drawn = false;  // for what the other pages show now
};
