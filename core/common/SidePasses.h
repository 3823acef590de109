// The passes each side of a side-by-side comparison runs or not, as bits:
// the windows' check boxes and the page's, in this order.
#pragma once

#include "Texts.h"

// The last is only for a language with commands.
enum TSidePass : unsigned { spFold = 1, spDeleteConst = 2, spSame = 4, spDeleteSame = 8, spShortCommands = 16 };
constexpr int kSidePassCount = 5;
constexpr unsigned kSidePassesAll = 31;
// What each side runs at first: no pass on the left, every one on the right.
constexpr unsigned kSideStartLeft = 0, kSideStartRight = kSidePassesAll;
// The caption of a pass's check box, by its bit's place.
inline TText SidePassText(int place) {
    static constexpr TText kTexts[kSidePassCount] = {TText::SideFold, TText::WindowDeleteC, TText::SideSame,
                                                     TText::WindowDeleteSame, TText::WindowOptimiseAsm};
    return kTexts[place];
}

