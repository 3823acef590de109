/*
 * Builds the wording for the deliberate fault set in the compile options: a full line, that line
 * inside a longer mark, and a short mark with just the fault's name.
 */
#include "show/FaultShown.h"

#include "show/TraceRows.h"
#include "SysUtils.h"

std::string FaultLine(const TCompileOptions& options, TLanguage language) {
    if (options.Fault != TFault::Matrix) return Tx(FaultInfo(options.Fault).Line, language);
    // The flipped cell depends on the options, so its two headings are filled in here, the stack's
    // symbol first.
    const auto [top, input] = MatrixFaultCell(options);
    return rtl::Format(Tx(TText::FaultCell, language), {MatrixHeading(top, language), MatrixHeading(input, language)});
}

std::string FaultMark(const TCompileOptions& options, TLanguage language) {
    if (options.Fault == TFault::None) return "";
    return rtl::Format(Tx(TText::FaultMark, language), {FaultLine(options, language)});
}

std::string FaultMarkShort(const TCompileOptions& options, TLanguage language) {
    if (options.Fault == TFault::None) return "";
    return rtl::Format(Tx(TText::FaultShort, language), {std::string(FaultInfo(options.Fault).Name)});
}
