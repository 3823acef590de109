// Language B for the prover: its operations on terms, as TrdCalc and the
// tree runner compute them on numbers, and the symbolic run of its tree.
#include <string_view>

#include "prove/SymbolicTree.h"
#include "Language.h"

// Every variable's start value is the program's input.
bool IsInputVariable(std::string_view) { return true; }

bool LanguageHasLoops() { return false; }

TTerm SymbolicOperation(TTermPool& p, TTriadKind kind, TTerm a, TTerm b) {
    switch (kind) {
    case tdOr: return p.Or(a, b);
    case tdXor: return p.Xor(a, b);
    case tdAnd: return p.And(a, b);
    default: return p.Const(0);
    }
}

// No commands.
std::unique_ptr<TProveCursor> CommandCursor(const rtl::TStringList&, int, const TTriadList&,
                                            const std::function<int32_t(std::string_view)>&,
                                            const std::function<bool(int32_t)>*, std::string&) {
    return nullptr;
}

namespace {

bool Counts(int rule) {
    return rule != rProgram && rule != rParen && rule != rOperand && rule != rChain1 && rule != rChain2;
}

bool Loop(int) { return false; }

void Act(TSymbolicTree& r, const TSymbol& node, int step) {
    TTermPool& p = r.Pool();
    switch (node.Rule()) {
    case rIf: r.Choice(step, 1, 3, -1); break;
    case rIfElse:
    case rIfElse2: r.Choice(step, 1, 3, 5); break;
    case rAssign:
    case rAssign2: r.Assignment(node, step); break;
    case rOr: r.Binary(step, [&](TTerm a, TTerm b) { return p.Or(a, b); }); break;
    case rXor: r.Binary(step, [&](TTerm a, TTerm b) { return p.Xor(a, b); }); break;
    case rAnd: r.Binary(step, [&](TTerm a, TTerm b) { return p.And(a, b); }); break;
    case rParen: r.Pass(step, 1); break;
    default: r.Pass(step, 0); break;
    }
}

}  // namespace

std::unique_ptr<TProveCursor> TreeCursor(const TSymbol& root, const std::function<bool(int32_t)>* isInput) {
    return std::make_unique<TSymbolicTree>(root, Act, Counts, Loop, isInput);
}
