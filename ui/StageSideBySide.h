// The side-by-side page of a stages window (show/SideBySide.h): the source
// of the last successful compilation compiled twice, with the passes the
// check boxes of each side choose, and the two final triad lists (and
// the commands each triad made) matched row by row, the rows that differ
// marked. The two compilations are made when the page is open, and again
// when a box is clicked. Compiled with each language, as the links are.
#pragma once

#include <memory>
#include <optional>

#include "Compile.h"
#include "show/SideBySide.h"
#include "StagesForm.h"
#include "StringList.h"

class TStageSideBySide {
public:
    // commands: whether the language has commands (a fifth box a side).
    TStageSideBySide(ui::TStagesForm& form, bool commands);

    // The source of a compilation that succeeded (copied), or none.
    void Show(const rtl::TStringList* source);
    // Each side's passes as bits (show/SideBySide.h): the boxes ticked so.
    void SetPasses(unsigned left, unsigned right);
    unsigned Passes(int side) const;
    // The table's headers and label again, in the interface language.
    void TellAgain();

private:
    bool Open() const;
    void PageOpened();
    void Draw();

    ui::TStagesForm& Form;
    const int PassCount;
    std::optional<rtl::TStringList> Source;
    bool Drawn = false;  // for the source and the boxes as they are
    // What the grid shows, told again in another language.
    TRunTable Shown;
    TSideCount Count;
};
