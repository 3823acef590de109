// The triad, intermediate instruction of both compilers: a kind and two
// operands, each a number, an identifier or a reference to an earlier
// triad's result (its 0-based index in the same list). Texts number the
// triads from 1. The list owns its triads and keeps them by value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PodArray.h"
#include "StringList.h"
#include "names/FncTree.h"
#include "names/TblElem.h"
#include "Language.h"

enum TArgKind : uint8_t { akNumber = 0, akIdent = 1, akTriad = 2 };

// Packed to 5 bytes, so that a triad takes 16: lists of millions of
// triads are read in order, and x86 reads the fields at any alignment.
// An operand is a number, a triad index or an identifier, never two of
// them: it keeps one 32-bit value, an identifier by its Index in the
// identifier table, and only the meaning the kind names is read.
#pragma pack(push, 1)
struct TTriadArg {
    TArgKind Kind = akNumber;
    union {
        int32_t Value = 0;  // akNumber: the number; akTriad: the index
        int32_t VarIndex;   // akIdent: the identifier's Index
    };

    // akIdent: the identifier.
    TVarInfo* Var() const { return IdentOfIndex(VarIndex); }

    static TTriadArg Number(int32_t value) { return Of(akNumber, value); }
    static TTriadArg Ident(TVarInfo* var) { return Of(akIdent, var->Index); }
    static TTriadArg Triad(int32_t index) { return Of(akTriad, index); }

private:
    static TTriadArg Of(TArgKind kind, int32_t value) {
        TTriadArg arg;
        arg.Kind = kind;
        arg.Value = value;
        return arg;
    }
};
#pragma pack(pop)

// Same kind and same value: numbers by value, identifiers by identity,
// triads by index.
bool ArgsEqual(const TTriadArg& x, const TTriadArg& y);

class TTriad {
public:
    TTriad(TTriadKind kind, const TTriadArg& arg1, const TTriadArg& arg2)
        : Args{arg1, arg2}, Kind(kind) {}

    const TTriadArg& Arg(int i) const { return Args[i - 1]; }
    TArgKind ArgKind(int i) const { return Args[i - 1].Kind; }
    void SetArgKind(int i, TArgKind kind) { Args[i - 1].Kind = kind; }
    int32_t ArgValue(int i) const { return Args[i - 1].Value; }
    void SetArgValue(int i, int32_t value) { Args[i - 1].Value = value; }
    void SetArgVar(int i, TVarInfo* var) { Args[i - 1].VarIndex = var->Index; }
    void SetArg(int i, const TTriadArg& arg) { Args[i - 1] = arg; }
    // Same kind and equal operands; Info and IsJumpTarget do not count.
    bool IsEqual(const TTriad& other) const;

    // Info first: with operands of 5 bytes, 16 bytes a triad and no gaps.
    int32_t Info = 0;
    TTriadArg Args[2];
    TTriadKind Kind;
    bool IsJumpTarget = false;
};

class TTriadList {
public:
    int Count() const { return static_cast<int>(Items.size()); }
    TTriad& Triad(int index) { return Items[index]; }
    const TTriad& Triad(int index) const { return Items[index]; }
    TTriad& Add(const TTriad& triad) {
        Items.push_back(triad);
        return Items.back();
    }
    void Clear() { Items.clear(); }
    // Room for count triads before the list moves.
    void Reserve(size_t count) { Items.reserve(count); }
    // Removes one triad; the next one inherits its jump-target flag.
    // Operands are not changed.
    void DeleteTriad(int index);
    // Empties lines, then adds the text of every triad.
    void PrintTriads(rtl::TStringList& lines) const;
    // Removes every triad of the kind. A reference follows its triad; one
    // to a removed triad goes to the next survivor, which also inherits
    // the removed triads' jump-target flags.
    void DeleteTriadsOfKind(TTriadKind kind);

private:
    rtl::TPodArray<TTriad> Items;
};

// Whether a triad of the kind reads operand j (1 or 2) as a value: both
// operands of an operation, the condition of tdIf, the value of tdAssign.
// Jump targets are never values.
inline bool IsValuePosition(TTriadKind kind, int j) {
    if (IsOperationKind(kind)) return true;
    if (kind == tdIf) return j == 1;
    if (kind == tdAssign) return j == 2;
    return false;
}

std::string ArgText(const TTriadArg& arg);
void AppendArgText(std::string& out, const TTriadArg& arg);
// "n:\tname (arg1, arg2)" with n = index + 1.
std::string TriadText(const TTriad& triad, int index);
void AppendTriadText(std::string& out, const TTriad& triad, int index);
// The same text written at at, which has room for TriadTextBound
// characters; returns its end.
size_t TriadTextBound(const TTriad& triad);
char* WriteTriadText(char* at, const TTriad& triad, int index);
