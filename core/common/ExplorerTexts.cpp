/*
 * Takes each text from the catalogue at the call and keeps none; the legend's counts go in as
 * built, folded, same, the order its format must follow.
 */
#include "common/ExplorerTexts.h"

#include "Cp1251.h"
#include "SysUtils.h"
#include "Texts.h"

std::string TriadLegend(int built, int folded, int same) {
    return rtl::Format(UiText(TText::ExplorerTriadLegend),
                       {built, folded, same});
}

std::string StaleNotice() {
    return UiText(TText::ExplorerStaleNotice);
}

std::vector<std::string> LexemeTableHeader() { return {UiText(TText::ExplorerLexemesNumber), UiText(TText::ExplorerLexemesKind), UiText(TText::ExplorerLexemesValue)}; }
