/*
 * Decides whether a source identifier would clash with something in the output program, by folding
 * it to lower case and then looking it up in a fixed word table or matching it as a temporary.
 * Folding and caseless comparison share one character rule, so the hashes and comparisons that
 * TSpellings combines agree on which names are twins. The word set is built at the first query and
 * only read afterwards.
 */
#include "OutputNames.h"

#include <unordered_set>

namespace {

// All in lower case. Mnemonics, MyTarvek, exit, on, out and self are
// harmless where the output program uses a variable and are not here.
constexpr const char* kOutputWords[] = {
    // reserved words of the output language
    "absolute", "and", "array", "as", "asm", "begin", "bitpacked", "case", "class", "const",
    "constructor", "destructor", "dispinterface", "div", "do", "downto", "else", "end", "except",
    "exports", "file", "finalization", "finally", "for", "function", "goto", "if",
    "implementation", "in", "inherited", "initialization", "inline", "interface", "is", "label",
    "library", "mod", "nil", "not", "object", "of", "operator", "or", "otherwise", "packed",
    "procedure", "program", "property", "raise", "record", "reintroduce", "repeat",
    "resourcestring", "set", "shl", "shr", "string", "then", "threadvar", "to", "try", "type",
    "unit", "until", "uses", "var", "while", "with", "xor",
    // names the output program declares or calls
    "compiletest", "inpvar", "integer", "readln", "result", "writeln",
    // words of the inline assembler
    "byte", "db", "dd", "dq", "dw", "dword", "far", "high", "low", "near", "offset", "oword",
    "ptr", "qword", "seg", "short", "tbyte", "vmtoffset", "word", "yword",
    // registers
    "eax", "ebx", "ecx", "edx", "esi", "edi", "ebp", "esp", "eip",
    "ax", "bx", "cx", "dx", "si", "di", "bp", "sp",
    "al", "ah", "bl", "bh", "cl", "ch", "dl", "dh",
    "cs", "ds", "es", "fs", "gs", "ss",
    "st", "st0", "st1", "st2", "st3", "st4", "st5", "st6", "st7",
    "mm0", "mm1", "mm2", "mm3", "mm4", "mm5", "mm6", "mm7",
    "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7",
    "ymm0", "ymm1", "ymm2", "ymm3", "ymm4", "ymm5", "ymm6", "ymm7",
    "cr0", "cr1", "cr2", "cr3", "cr4", "cr5", "cr6", "cr7", "cr8",
    "dr0", "dr1", "dr2", "dr3", "dr4", "dr5", "dr6", "dr7",
    "tr0", "tr1", "tr2", "tr3", "tr4", "tr5", "tr6", "tr7",
};

// "_tmp" and digits: the temporaries of the output program.
bool IsTemporaryName(std::string_view lower) {
    // Expects lower case already. The size test refuses a bare "_tmp", which the digit loop would
    // let through for want of characters: "_tmp12" passes, "_tmp" and "_tmp1x" do not.
    if (lower.size() <= 4 || !lower.starts_with("_tmp")) return false;
    for (char c : lower.substr(4))
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool IsTemporary(std::string_view name) { return IsTemporaryName(LowerCase(name)); }

namespace {

// Folds A to Z only, whatever the locale; Cyrillic letters of Windows-1251 stay as they are.
char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string LowerCase(std::string_view name) {
    std::string lower;
    LowerCaseInto(name, lower);
    return lower;
}

void LowerCaseInto(std::string_view name, std::string& lower) {
    lower.assign(name);
    for (char& c : lower) c = LowerChar(c);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Keeps b[i] in range below; folding never changes a length.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerChar(a[i]) != LowerChar(b[i])) return false;
    return true;
}

bool IsOutputWord(std::string_view name) {
    // The views point at string literals, so no text is copied. Table entries must be lower case,
    // as the lookup key is.
    static const std::unordered_set<std::string_view> words(std::begin(kOutputWords),
                                                            std::end(kOutputWords));
    // Must come before folding: "InpVar" is allowed here, while "INPVAR" goes on, becomes "inpvar"
    // and is found in the table.
    if (name == "InpVar" || name == "CompileTest") return false;
    const std::string lower = LowerCase(name);
    return words.count(lower) > 0 || IsTemporaryName(lower);
}
