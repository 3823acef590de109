/*
 * Translates a syntax tree into a triad list with an explicit stack of frames. Run resumes the
 * innermost frame until it is done, fails or asks for a child, whose frame then goes on top. After
 * a child the same step is entered again: Step says where to go on, and Waiting that a child was
 * asked for. FinishTriads comes last, once the whole list is translated.
 */
#include "triads/TrdBuild.h"

TLexem* TTriadBuilder::Run(TSymbol* root) {
    // Constructs nest to any depth: the stack grows in place.
    rtl::TPodArray<TFrame>& stack = Frames;
    // Drops frames that an earlier failed Run left.
    stack.resize(0);
    stack.push_back(TFrame(root));
    while (!stack.empty()) {
        Current = stack.back().Node;
        // A translated node is dropped without Resume; its waiting parent goes on as if the child
        // had just been done.
        if (Current->Translated()) {
            stack.pop_back();
            continue;
        }
        switch (Resume(*this, stack.back())) {
        case TAction::Call: stack.push_back(TFrame(Callee)); break;
        case TAction::Done: stack.pop_back(); break;
        case TAction::Fail: return Error;
        case TAction::Next: break;
        }
    }
    return nullptr;
}

TAction TTriadBuilder::Translate(TFrame& f, int child) {
    if (f.Waiting) {
        f.Waiting = false;
        return TAction::Next;
    }
    return Call(f, f.Node->Child(child));
}

// Fills operand slot from the child: a bare identifier or constant
// directly, anything else by translating it and referring to its last
// triad. The first call receives the base; the call after the child is
// done checks that the child made a triad.
TAction TTriadBuilder::MakeOperand(TFrame& f, int slot, int child, int base, int& end, int errorChild) {
    TTriadArg& op = slot == 1 ? f.Op1 : f.Op2;
    if (!f.Waiting) {
        TSymbol* s = f.Node->Child(child);
        if (TLexem* lex = OperandLexemOf(s)) {
            if (lex->Kind() == lkIdent) {
                if (!Allowed(*lex)) return Fail(lex);
                op = TTriadArg::Ident(lex->VarInfo());
            } else if (lex->Kind() == lkNumber) {
                op = TTriadArg::Number(lex->ConstValue());
            } else {
                return Fail(lex);
            }
            end = Length();
            return TAction::Next;
        }
        // Kept from the first call: a caller that passes Length() passes it again on resuming,
        // when it may have grown.
        f.Base = base;
        return Call(f, s);
    }
    f.Waiting = false;
    end = Length();
    if (end <= f.Base) return Fail(f.Node->Child(errorChild)->Lexem());
    // With base 5 and triads 5 to 7 made, the length is 8 and the operand is triad 7.
    op = TTriadArg::Triad(end - 1);
    return TAction::Next;
}

TAction TTriadBuilder::Sequence(TFrame& f, int left, int right) {
    if (f.Step == 0) {
        // Walk down the chain; its innermost left child goes first.
        f.Step = 1;
        // Marks where this chain begins in Pending, which enclosing sequences share.
        f.P1 = static_cast<int>(Pending.size());
        TSymbol* s = f.Node;
        // For ((a b) c) d this stores d, c, b and calls a; taking from the back then gives b, c,
        // d.
        for (; s->SymbKind() == skNonterminal && s->Rule() == f.Node->Rule(); s = s->Child(left))
            Pending.push_back(s->Child(right));
        return Call(f, s);
    }
    // Then the right children from the bottom of the chain up.
    f.Waiting = false;
    if (Pending.size() == static_cast<size_t>(f.P1)) return TAction::Done;
    TSymbol* next = Pending.back();
    Pending.pop_back();
    return Call(f, next);
}

TAction TTriadBuilder::Binary(TFrame& f, TTriadKind kind) {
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

TAction TTriadBuilder::Assignment(TFrame& f) {
    if (f.Step == 0) {
        // The target is checked before the value is translated, so a bad target is reported first.
        TLexem* target = f.Node->Child(0)->Lexem();
        if (target->Kind() != lkIdent || !TargetAllowed(*target)) return Fail(target);
        f.Op1 = TTriadArg::Ident(target->VarInfo());
        f.Step = 1;
    }
    if (TAction a = MakeOperand(f, 2, 2, Length(), f.P1, 1); a != TAction::Next) return a;
    Append(tdAssign, f.Op1, f.Op2);
    return TAction::Done;
}

namespace {
const TTriadArg kOne = TTriadArg::Number(1);
// Stands in a tdIf or tdJump until its target is known; SetArg then replaces it.
const TTriadArg kPlaceholder = TTriadArg::Triad(0);
}  // namespace

TAction TTriadBuilder::IfThen(TFrame& f, int cond, int condError, int then, int thenError) {
    TAction a;
    switch (f.Step) {
    case 0:
        if ((a = MakeOperand(f, 1, cond, Length(), f.P1, condError)) != TAction::Next) return a;
        // The tdIf lands at P1, the length before it. With the condition in triad 0, tdIf is 1; a
        // branch of triads 2 and 3 gives P2 = 4, and tdIf goes to 4.
        Append(tdIf, f.Op1, kPlaceholder);
        f.Step = 1;
        [[fallthrough]];
    case 1:
        if ((a = MakeOperand(f, 2, then, f.P1, f.P2, thenError)) != TAction::Next) return a;
        List.Triad(f.P1).SetArg(2, TTriadArg::Triad(f.P2));
    }
    return TAction::Done;
}

TAction TTriadBuilder::IfThenElse(TFrame& f, int cond, int condError, int then, int thenError,
                                  int otherwise, int otherwiseError) {
    TAction a;
    switch (f.Step) {
    case 0:
        if ((a = MakeOperand(f, 1, cond, Length(), f.P1, condError)) != TAction::Next) return a;
        Append(tdIf, f.Op1, kPlaceholder);
        f.Step = 1;
        [[fallthrough]];
    case 1:
        if ((a = MakeOperand(f, 2, then, f.P1, f.P2, thenError)) != TAction::Next) return a;
        // Lands at P2, so the else-branch starts at P2 + 1. With the then-branch in triads 2 and
        // 3, tdJump is 4 and tdIf goes to 5; an else-branch in 5 and 6 sends tdJump to 7.
        Append(tdJump, kOne, kPlaceholder);
        List.Triad(f.P1).SetArg(2, TTriadArg::Triad(f.P2 + 1));
        f.Step = 2;
        [[fallthrough]];
    case 2:
        if ((a = MakeOperand(f, 2, otherwise, f.P2, f.P3, otherwiseError)) != TAction::Next) return a;
        List.Triad(f.P2).SetArg(2, TTriadArg::Triad(f.P3));
    }
    return TAction::Done;
}

void FinishTriads(TTriadList& list) {
    // Must come before the marking: a jump to 7 in a list of 7 triads points one past the end, and
    // the nop becomes the triad it marks.
    list.Add(TTriad(tdNop, TTriadArg::Number(0), TTriadArg::Number(0)));
    for (int i = list.Count() - 1; i >= 0; --i) {
        const TTriad& t = list.Triad(i);
        if ((t.Kind == tdIf || t.Kind == tdJump) && t.ArgKind(2) == akTriad)
            list.Triad(t.ArgValue(2)).IsJumpTarget = true;
    }
}
