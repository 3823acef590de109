#include "TrdMake.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "names/FncTree.h"
#include "OutputNames.h"
#include "triads/TrdBuild.h"

namespace {

const TTriadArg kZero = TTriadArg::Number(0);
const TTriadArg kOne = TTriadArg::Number(1);
const TTriadArg kPlaceholder = TTriadArg::Triad(0);

// "Result" is the function's result variable: never a value.
bool OperandAllowed(const TLexem& identifier) { return VarName(identifier) != std::string_view("Result"); }
// "InpVar" is the function's parameter: read only.
bool TargetAllowed(const TLexem& target) {
    const std::string_view name = VarName(target);
    return name != "InpVar" && name != "Result";
}

// One step of the node's translation. Returns Call to have a child
// translated first (the same step then runs again), Done or Fail.
TAction Resume(TTriadBuilder& b, TFrame& f) {
    TAction a;
    switch (f.Node->Rule()) {
    case rProgram:
    case rBlock:
    case rParenB:
    case rParenE:
        if ((a = b.Translate(f, 1)) != TAction::Next) return a;
        return TAction::Done;

    case rSequence: return b.Sequence(f, 0, 2);  // E ; E

    case rSemicolon:
    case rChainE:
    case rChainB1:
    case rChainB2:
    case rChainE2:
    case rChainE3:
        if ((a = b.Translate(f, 0)) != TAction::Next) return a;
        return TAction::Done;

    case rOr: return b.Binary(f, tdOr);
    case rXor: return b.Binary(f, tdXor);
    case rAnd: return b.Binary(f, tdAnd);
    case rLess: return b.Binary(f, tdLess);
    case rGreater: return b.Binary(f, tdGreater);
    case rEqual: return b.Binary(f, tdEqual);
    case rNotEqual: return b.Binary(f, tdNotEqual);
    case rSub: return b.Binary(f, tdSub);
    case rAdd: return b.Binary(f, tdAdd);

    case rNot:  // "not" "(" B ")": errors at the "("
        if ((a = b.MakeOperand(f, 1, 2, b.Length(), f.P1, 1)) != TAction::Next) return a;
        b.Append(tdNot, f.Op1, kZero);
        return TAction::Done;

    case rNeg:  // "-" E: errors at the "-"
        if ((a = b.MakeOperand(f, 2, 1, b.Length(), f.P1, 0)) != TAction::Next) return a;
        b.Append(tdNeg, kZero, f.Op2);
        return TAction::Done;

    case rIdent:
    case rConst: return TAction::Done;  // a bare operand as a statement

    case rAssign: return b.Assignment(f);                    // a ":=" E
    case rIfElse: return b.IfThenElse(f, 2, 1, 4, 3, 6, 5);  // if ( B ) E else E
    case rIf: return b.IfThen(f, 2, 1, 4, 3);                // if ( B ) E

    case rWhile:  // while ( B ) do E
        switch (f.Step) {
        case 0:
            if (!f.Waiting) f.P3 = b.Length();
            if ((a = b.MakeOperand(f, 1, 2, f.P3, f.P1, 1)) != TAction::Next) return a;
            b.Append(tdIf, f.Op1, kPlaceholder);
            f.Step = 1;
            [[fallthrough]];
        case 1:
            if ((a = b.MakeOperand(f, 2, 5, f.P1, f.P2, 4)) != TAction::Next) return a;
            b.Append(tdJump, kOne, TTriadArg::Triad(f.P3));
            b.List.Triad(f.P1).SetArg(2, TTriadArg::Triad(f.P2 + 1));
        }
        return TAction::Done;
    }
    return TAction::Done;
}

}  // namespace

TLexem* OperandLexem(TSymbol* symbol) {
    while (symbol->Rule() == rParenB || symbol->Rule() == rParenE) symbol = symbol->Child(1);
    if (symbol->SymbKind() == skTerminal) return symbol->Lexem();
    if (symbol->Rule() == rIdent || symbol->Rule() == rConst) return symbol->Child(0)->Lexem();
    return nullptr;
}

namespace {

// The first identifier, in source order, that the output program cannot
// carry: a word of its own there, or a case twin of an earlier identifier.
// Only the first occurrence of each identifier can be that one, so later
// occurrences are passed over after one lookup of the node.
TLexem* FirstUnusableName(TSymbol* root) {
    std::unordered_map<std::string, const TVarInfo*> spellings;
    std::unordered_set<const TVarInfo*> seen;
    // The children still to visit of every node on the path from the root.
    struct TRange {
        TSymbol* At;
        TSymbol* End;
    };
    std::vector<TRange> stack{{root, root + 1}};
    while (!stack.empty()) {
        TRange& range = stack.back();
        if (range.At == range.End) {
            stack.pop_back();
            continue;
        }
        TSymbol* s = range.At++;
        if (s->SymbKind() == skNonterminal) {
            stack.push_back({s->Children(), s->Children() + s->ChildCount()});
            continue;
        }
        TLexem* lexem = s->Lexem();
        if (lexem->Kind() != lkIdent) continue;
        TVarInfo* const info = lexem->VarInfo();
        if (!seen.insert(info).second) continue;
        if (IsOutputWord(VarName(*lexem))) return lexem;
        auto [it, added] = spellings.try_emplace(LowerCase(VarName(*lexem)), info);
        if (!added && it->second != info) return lexem;
    }
    return nullptr;
}

// Whether any name of the identifier table, of this source or an earlier
// one, is a word of the output program or a case twin of another. When
// none is, no identifier of the tree can be unusable.
bool TableHasUnusableNames() {
    TSpellings spellings(
        [](uint32_t number) -> std::string_view { return IdentOfIndex(static_cast<int32_t>(number))->Name; },
        IdentCount());
    for (uint32_t number = 0; number < IdentCount(); ++number)
        if (IsOutputWord(IdentOfIndex(static_cast<int32_t>(number))->Name) || !spellings.Add(number)) return true;
    return false;
}

bool Before(const TLexem* a, const TLexem* b) {
    return a->Line() < b->Line() || (a->Line() == b->Line() && a->Pos() < b->Pos());
}

}  // namespace

TTriadBuilder TriadBuilder(TTriadList& list) {
    return TTriadBuilder(list, Resume, OperandLexem, OperandAllowed, TargetAllowed);
}

bool TriadsCheckNames() { return TableHasUnusableNames(); }

TLexem* BuildTriads(TSymbol* root, TTriadList& list, std::vector<const TSymbol*>* nodes) {
    TTriadBuilder builder = TriadBuilder(list);
    builder.Nodes = nodes;
    TLexem* nameError = TriadsCheckNames() ? FirstUnusableName(root) : nullptr;
    TLexem* error = builder.Run(root);
    if (nameError && (!error || Before(nameError, error))) error = nameError;
    if (error) return error;
    FinishTriads(list);
    if (nodes) nodes->push_back(nullptr);  // the final nop
    return nullptr;
}
