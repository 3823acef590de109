#include "TrdMake.h"

#include "triads/TrdBuild.h"

namespace {

bool Anything(const TLexem&) { return true; }

// One step of the node's translation. Returns Call to have a child
// translated first (the same step then runs again), Done or Fail.
TAction Resume(TTriadBuilder& b, TFrame& f) {
    TAction a;
    switch (f.Node->Rule()) {
    case rProgram:
    case rChain1:
    case rChain2:
        if ((a = b.Translate(f, 0)) != TAction::Next) return a;
        return TAction::Done;
    case rParen:
        if ((a = b.Translate(f, 1)) != TAction::Next) return a;
        return TAction::Done;
    case rOperand: return TAction::Done;  // a bare operand as a statement
    case rOr: return b.Binary(f, tdOr);
    case rXor: return b.Binary(f, tdXor);
    case rAnd: return b.Binary(f, tdAnd);
    case rAssign:
    case rAssign2: return b.Assignment(f);  // a ":=" E; a constant is no target
    case rIfElse:
    case rIfElse2: return b.IfThenElse(f, 1, 0, 3, 2, 5, 4);  // if E then E else E
    case rIf: return b.IfThen(f, 1, 0, 3, 2);                 // if E then E
    }
    return TAction::Done;
}

}  // namespace

TLexem* OperandLexem(TSymbol* symbol) {
    while (symbol->Rule() == rParen) symbol = symbol->Child(1);
    if (symbol->SymbKind() == skTerminal) return symbol->Lexem();
    if (symbol->Rule() == rOperand) return symbol->Child(0)->Lexem();
    return nullptr;
}

TTriadBuilder TriadBuilder(TTriadList& list) { return TTriadBuilder(list, Resume, OperandLexem, Anything, Anything); }

bool TriadsCheckNames() { return false; }

TLexem* BuildTriads(TSymbol* root, TTriadList& list, std::vector<const TSymbol*>* nodes) {
    TTriadBuilder builder = TriadBuilder(list);
    builder.Nodes = nodes;
    if (TLexem* error = builder.Run(root)) return error;
    FinishTriads(list);
    if (nodes) nodes->push_back(nullptr);  // the final nop
    return nullptr;
}
