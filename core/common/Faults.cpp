/*
 * Keeps one table of faults, built at the first call, which every lookup walks from the top. The
 * order of its rows is therefore the order of both listings. A row whose last field is true is
 * passed over when languageA is false, which leaves matrix, fold-variable and jump-past-target.
 */
#include "common/Faults.h"

const std::vector<TFaultInfo>& Faults() {
    static const std::vector<TFaultInfo> faults = {
        {TFault::Matrix, "matrix", TText::FaultMatrix, false},
        {TFault::FoldNoWrap, "fold-no-wrap", TText::FaultFoldNoWrap, true},
        {TFault::FoldVariable, "fold-variable", TText::FaultFoldVariable, false},
        {TFault::SameAcrossAssign, "same-across-assign", TText::FaultSameAcrossAssign, true},
        {TFault::JumpPastTarget, "jump-past-target", TText::FaultJumpPastTarget, false},
        {TFault::CompareReversed, "compare-reversed", TText::FaultCompareReversed, true},
        {TFault::LostEax, "lost-eax", TText::FaultLostEax, true},
    };
    return faults;
}

std::vector<TFault> FaultsOf(bool languageA) {
    std::vector<TFault> faults;
    for (const TFaultInfo& info : Faults())
        if (languageA || !info.LanguageA) faults.push_back(info.Fault);
    return faults;
}

const TFaultInfo& FaultInfo(TFault fault) {
    for (const TFaultInfo& info : Faults())
        if (info.Fault == fault) return info;
    // A fault without a row, TFault::None among them, gets the first row, so the reference is
    // valid for any argument.
    return Faults().front();
}

// The name must match exactly; "lost-eax" without languageA gives none, as an unknown name does.
std::optional<TFault> FaultNamed(std::string_view name, bool languageA) {
    for (const TFaultInfo& info : Faults())
        if (name == info.Name && (languageA || !info.LanguageA)) return info.Fault;
    return std::nullopt;
}

std::string FaultList(bool languageA, TLanguage language) {
    std::string list;
    for (const TFaultInfo& info : Faults())
        if (languageA || !info.LanguageA) list += std::string(info.Name) + "\t" + Tx(info.Line, language) + "\n";
    return list;
}
