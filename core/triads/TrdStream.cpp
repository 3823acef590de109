#include "triads/TrdStream.h"

#include <utility>

TTriadStream::TTriadStream(TTriadList& list, std::function<void(int line)> passed)
    : TDepthWatch(ProgramSequenceDepth), List(list), Builder(TriadBuilder(list)), Passed(std::move(passed)) {}

void TTriadStream::Made(TSymbStack& stack, TLexList& list, int input, const TLexem& next) {
    TSymbol& made = *stack.Symbol(stack.Count() - 1);
    if (Failed || made.Rule() != ProgramSequenceRule) return;
    // Below it only terminals: then no node of the arena but its own is
    // read again once it is translated.
    for (int i = 0; i + 1 < stack.Count(); ++i)
        if (stack.Symbol(i)->SymbKind() != skTerminal) return;
    for (int i = 0; i < made.ChildCount(); ++i) {
        TSymbol* child = made.Child(i);
        if (child->SymbKind() == skNonterminal && Builder.Run(child)) {
            Failed = true;
            return;
        }
    }
    made.SetTranslated();
    stack.ForgetNodes();
    list.GiveBackBefore(input);
    if (Passed) Passed(next.Line());
}

bool TTriadStream::Finish(TSymbol* root) {
    if (Failed || Builder.Run(root) || TriadsCheckNames()) return false;
    FinishTriads(List);
    return true;
}
