#include "TrdMake.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "OutputNames.h"

namespace {

// Rule numbers of language A that the generator dispatches on.
enum TRule {
    rProgram = 1, rChainE = 2, rSequence = 3, rSemicolon = 4, rIfElse = 5, rIf = 6, rBlock = 7,
    rWhile = 8, rAssign = 9, rOr = 10, rXor = 11, rChainB1 = 12, rAnd = 13, rChainB2 = 14,
    rLess = 15, rGreater = 16, rEqual = 17, rNotEqual = 18, rParenB = 19, rNot = 20,
    rSub = 21, rAdd = 22, rChainE2 = 23, rNeg = 24, rChainE3 = 25, rParenE = 26,
    rIdent = 27, rConst = 28,
};

// The work context of one node: the operands being prepared, the positions
// remembered between the steps of a construct, and where it stands.
struct TFrame {
    explicit TFrame(TSymbol* node) : Node(node) {}
    TSymbol* Node;
    int Step = 0;
    bool Waiting = false;  // a child is being translated for the current step
    int Base = 0;          // list length given to the operand being made
    TTriadArg Op1, Op2;
    int P1 = 0, P2 = 0, P3 = 0;
};

enum class TAction { Next, Call, Done, Fail };

class TBuilder {
public:
    explicit TBuilder(TTriadList& list) : List(list) {}
    TLexem* Run(TSymbol* root);

private:
    TAction Resume(TFrame& f);
    TAction Translate(TFrame& f, int child);
    TAction MakeOperand(TFrame& f, int slot, int child, int base, int& end, int errorChild);
    TAction Binary(TFrame& f, TTriadKind kind);
    TAction Fail(TLexem* lexem) {
        Error = lexem;
        return TAction::Fail;
    }
    TAction Call(TFrame& f, TSymbol* child) {
        f.Waiting = true;
        Callee = child;
        return TAction::Call;
    }
    int Length() const { return List.Count(); }
    void Append(TTriadKind kind, const TTriadArg& a1, const TTriadArg& a2) {
        List.Add(TTriad(kind, a1, a2));
    }

    TTriadList& List;
    TSymbol* Callee = nullptr;
    TLexem* Error = nullptr;
};

const TTriadArg kZero = TTriadArg::Number(0);
const TTriadArg kOne = TTriadArg::Number(1);
const TTriadArg kPlaceholder = TTriadArg::Triad(0);

TLexem* TBuilder::Run(TSymbol* root) {
    std::vector<TFrame> stack;
    stack.emplace_back(root);
    while (!stack.empty()) {
        switch (Resume(stack.back())) {
        case TAction::Call: stack.emplace_back(Callee); break;
        case TAction::Done: stack.pop_back(); break;
        case TAction::Fail: return Error;
        case TAction::Next: break;
        }
    }
    return nullptr;
}

// Translates a child whose triads are not an operand. Called again when the
// child is done.
TAction TBuilder::Translate(TFrame& f, int child) {
    if (f.Waiting) {
        f.Waiting = false;
        return TAction::Next;
    }
    return Call(f, f.Node->Child(child));
}

// Fills operand slot from the child: a bare identifier or constant directly,
// anything else by translating it and referring to its last triad. The
// first call receives the base; the call after the child is done checks it.
TAction TBuilder::MakeOperand(TFrame& f, int slot, int child, int base, int& end, int errorChild) {
    TTriadArg& op = slot == 1 ? f.Op1 : f.Op2;
    if (!f.Waiting) {
        TSymbol* s = f.Node->Child(child);
        if (TLexem* lex = OperandLexem(s)) {
            if (lex->Kind == lkIdent) {
                if (VarName(*lex) == "Result") return Fail(lex);
                op = TTriadArg::Ident(lex->VarInfo);
            } else if (lex->Kind == lkNumber) {
                op = TTriadArg::Number(lex->ConstValue);
            } else {
                return Fail(lex);
            }
            end = Length();
            return TAction::Next;
        }
        f.Base = base;
        return Call(f, s);
    }
    f.Waiting = false;
    end = Length();
    if (end <= f.Base) return Fail(f.Node->Child(errorChild)->Lexem);
    op = TTriadArg::Triad(end - 1);
    return TAction::Next;
}

// Operands from children 0 and 2, then one triad; errors at the operator.
TAction TBuilder::Binary(TFrame& f, TTriadKind kind) {
    TAction a;
    switch (f.Step) {
    case 0:
        if ((a = MakeOperand(f, 1, 0, Length(), f.P1, 1)) != TAction::Next) return a;
        f.Step = 1;
        [[fallthrough]];
    case 1:
        if ((a = MakeOperand(f, 2, 2, f.P1, f.P2, 1)) != TAction::Next) return a;
        Append(kind, f.Op1, f.Op2);
    }
    return TAction::Done;
}

// One step of the node's translation. Returns Call to have a child
// translated first (the same step then runs again), Done or Fail.
TAction TBuilder::Resume(TFrame& f) {
    TAction a;
    switch (f.Node->Rule) {
    case rProgram:
    case rBlock:
    case rParenB:
    case rParenE:
        if ((a = Translate(f, 1)) != TAction::Next) return a;
        return TAction::Done;

    case rSequence:
        switch (f.Step) {
        case 0:
            if ((a = Translate(f, 0)) != TAction::Next) return a;
            f.Step = 1;
            [[fallthrough]];
        case 1:
            if ((a = Translate(f, 2)) != TAction::Next) return a;
        }
        return TAction::Done;

    case rSemicolon:
    case rChainE:
    case rChainB1:
    case rChainB2:
    case rChainE2:
    case rChainE3:
        if ((a = Translate(f, 0)) != TAction::Next) return a;
        return TAction::Done;

    case rOr: return Binary(f, tdOr);
    case rXor: return Binary(f, tdXor);
    case rAnd: return Binary(f, tdAnd);
    case rLess: return Binary(f, tdLess);
    case rGreater: return Binary(f, tdGreater);
    case rEqual: return Binary(f, tdEqual);
    case rNotEqual: return Binary(f, tdNotEqual);
    case rSub: return Binary(f, tdSub);
    case rAdd: return Binary(f, tdAdd);

    case rNot:  // "not" "(" B ")": errors at the "("
        if ((a = MakeOperand(f, 1, 2, Length(), f.P1, 1)) != TAction::Next) return a;
        Append(tdNot, f.Op1, kZero);
        return TAction::Done;

    case rNeg:  // "-" E: errors at the "-"
        if ((a = MakeOperand(f, 2, 1, Length(), f.P1, 0)) != TAction::Next) return a;
        Append(tdNeg, kZero, f.Op2);
        return TAction::Done;

    case rIdent:
    case rConst: return TAction::Done;  // a bare operand as a statement

    case rAssign: {  // a ":=" E
        if (f.Step == 0) {
            TLexem* target = f.Node->Child(0)->Lexem;
            if (target->Kind != lkIdent) return Fail(target);
            const std::string& name = VarName(*target);
            if (name == "InpVar" || name == "Result") return Fail(target);
            f.Op1 = TTriadArg::Ident(target->VarInfo);
            f.Step = 1;
        }
        if ((a = MakeOperand(f, 2, 2, Length(), f.P1, 1)) != TAction::Next) return a;
        Append(tdAssign, f.Op1, f.Op2);
        return TAction::Done;
    }

    case rIfElse:  // if ( B ) E else E
        switch (f.Step) {
        case 0:
            if ((a = MakeOperand(f, 1, 2, Length(), f.P1, 1)) != TAction::Next) return a;
            Append(tdIf, f.Op1, kPlaceholder);
            f.Step = 1;
            [[fallthrough]];
        case 1:
            if ((a = MakeOperand(f, 2, 4, f.P1, f.P2, 3)) != TAction::Next) return a;
            Append(tdJump, kOne, kPlaceholder);
            List.Triad(f.P1).SetArg(2, TTriadArg::Triad(f.P2 + 1));
            f.Step = 2;
            [[fallthrough]];
        case 2:
            if ((a = MakeOperand(f, 2, 6, f.P2, f.P3, 5)) != TAction::Next) return a;
            List.Triad(f.P2).SetArg(2, TTriadArg::Triad(f.P3));
        }
        return TAction::Done;

    case rIf:  // if ( B ) E
        switch (f.Step) {
        case 0:
            if ((a = MakeOperand(f, 1, 2, Length(), f.P1, 1)) != TAction::Next) return a;
            Append(tdIf, f.Op1, kPlaceholder);
            f.Step = 1;
            [[fallthrough]];
        case 1:
            if ((a = MakeOperand(f, 2, 4, f.P1, f.P2, 3)) != TAction::Next) return a;
            List.Triad(f.P1).SetArg(2, TTriadArg::Triad(f.P2));
        }
        return TAction::Done;

    case rWhile:  // while ( B ) do E
        switch (f.Step) {
        case 0:
            if (!f.Waiting) f.P3 = Length();
            if ((a = MakeOperand(f, 1, 2, f.P3, f.P1, 1)) != TAction::Next) return a;
            Append(tdIf, f.Op1, kPlaceholder);
            f.Step = 1;
            [[fallthrough]];
        case 1:
            if ((a = MakeOperand(f, 2, 5, f.P1, f.P2, 4)) != TAction::Next) return a;
            Append(tdJump, kOne, TTriadArg::Triad(f.P3));
            List.Triad(f.P1).SetArg(2, TTriadArg::Triad(f.P2 + 1));
        }
        return TAction::Done;
    }
    return TAction::Done;
}

}  // namespace

TLexem* OperandLexem(TSymbol* symbol) {
    while (symbol->Rule == rParenB || symbol->Rule == rParenE) symbol = symbol->Child(1);
    if (symbol->SymbKind == skTerminal) return symbol->Lexem;
    if (symbol->Rule == rIdent || symbol->Rule == rConst) return symbol->Child(0)->Lexem;
    return nullptr;
}

namespace {

// The first identifier, in source order, that the output program cannot
// carry: a word of its own there, or a case twin of an earlier identifier.
TLexem* FirstUnusableName(TSymbol* root) {
    std::unordered_map<std::string, const TVarInfo*> spellings;
    std::vector<TSymbol*> stack{root};
    while (!stack.empty()) {
        TSymbol* s = stack.back();
        stack.pop_back();
        if (s->SymbKind == skNonterminal) {
            for (int i = s->ChildCount() - 1; i >= 0; --i) stack.push_back(s->Child(i));
            continue;
        }
        TLexem* lexem = s->Lexem;
        if (lexem->Kind != lkIdent) continue;
        if (IsOutputWord(VarName(*lexem))) return lexem;
        auto [it, added] = spellings.try_emplace(LowerCase(VarName(*lexem)), lexem->VarInfo);
        if (!added && it->second != lexem->VarInfo) return lexem;
    }
    return nullptr;
}

bool Before(const TLexem* a, const TLexem* b) {
    return a->Line < b->Line || (a->Line == b->Line && a->Pos < b->Pos);
}

}  // namespace

TLexem* BuildTriads(TSymbol* root, TTriadList& list) {
    TBuilder builder(list);
    TLexem* nameError = FirstUnusableName(root);
    TLexem* error = builder.Run(root);
    if (nameError && (!error || Before(nameError, error))) error = nameError;
    if (error) return error;
    list.Add(TTriad(tdNop, kZero, kZero));
    for (int i = list.Count() - 1; i >= 0; --i) {
        const TTriad& t = list.Triad(i);
        if ((t.Kind == tdIf || t.Kind == tdJump) && t.ArgKind(2) == akTriad)
            list.Triad(t.ArgValue(2)).IsJumpTarget = true;
    }
    return nullptr;
}
