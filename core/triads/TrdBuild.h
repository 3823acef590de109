// The walk that turns a syntax tree into triads, shared by both languages.
// It keeps its own stack of work contexts, one per node being translated,
// so trees of any depth are walked without recursion: a language gives
// the translation of one node as a sequence of steps (its Resume), and a
// step that needs a child translated first returns Call and is resumed
// once the child is done.
#pragma once

#include <vector>

#include "front/LexList.h"
#include "PodArray.h"
#include "front/SyntSymb.h"
#include "triads/Triads.h"

// The work context of one node: the operands being prepared, the positions
// remembered between the steps of a construct, and where it stands.
struct TFrame {
    explicit TFrame(TSymbol* node) : Node(node) {}
    TSymbol* Node;
    TTriadArg Op1, Op2;
    int Step = 0;
    int Base = 0;  // list length given to the operand being made
    int P1 = 0, P2 = 0, P3 = 0;
    bool Waiting = false;  // a child is being translated for the current step
};

enum class TAction { Next, Call, Done, Fail };

class TTriadBuilder {
public:
    using TResume = TAction (*)(TTriadBuilder& builder, TFrame& frame);
    // The lexeme a symbol stands for as a bare operand, or none.
    using TOperandLexem = TLexem* (*)(TSymbol* symbol);
    // Whether a lexeme may stand as an operand, or be assigned to.
    using TAllowed = bool (*)(const TLexem& lexem);

    TTriadBuilder(TTriadList& list, TResume resume, TOperandLexem operandLexem,
                  TAllowed operandAllowed, TAllowed targetAllowed)
        : List(list), Resume(resume), OperandLexemOf(operandLexem), Allowed(operandAllowed),
          TargetAllowed(targetAllowed) {}

    // Translates the tree; returns the lexeme of the first error, or none.
    // A node translated already (TSymbol::Translated) makes nothing. One
    // builder may translate trees one after the other.
    TLexem* Run(TSymbol* root);

    // Steps a language's Resume is made of. Each returns Next when its
    // work is done; otherwise Resume returns what it returned.
    TAction Translate(TFrame& f, int child);
    TAction MakeOperand(TFrame& f, int slot, int child, int base, int& end, int errorChild);
    // Operands from children 0 and 2, then one triad; errors at child 1.
    TAction Binary(TFrame& f, TTriadKind kind);
    // "a := E": the target in child 0, the value from child 2; a value that
    // makes no triad is reported at the ":=".
    TAction Assignment(TFrame& f);
    // The condition, a tdIf to the first triad after the statement, the
    // then-branch; the child numbers and those of their error lexemes.
    TAction IfThen(TFrame& f, int cond, int condError, int then, int thenError);
    // The same with a tdJump over the else-branch, the tdIf going to the
    // else-branch.
    TAction IfThenElse(TFrame& f, int cond, int condError, int then, int thenError, int otherwise,
                       int otherwiseError);
    // Child `left`, then child `right`, and nothing more: a statement
    // sequence. A sequence's left child is mostly a sequence again, a
    // million deep for a million statements; the right children of the
    // whole chain wait in a list of their own instead of a frame each.
    TAction Sequence(TFrame& f, int left, int right);
    TAction Fail(TLexem* lexem) {
        Error = lexem;
        return TAction::Fail;
    }
    int Length() const { return List.Count(); }
    void Append(TTriadKind kind, const TTriadArg& a1, const TTriadArg& a2) {
        List.Add(TTriad(kind, a1, a2));
        if (Nodes) Nodes->push_back(Current);
    }

    TTriadList& List;
    // When set, gets for every triad appended the node being translated.
    std::vector<const TSymbol*>* Nodes = nullptr;

private:
    TAction Call(TFrame& f, TSymbol* child) {
        f.Waiting = true;
        Callee = child;
        return TAction::Call;
    }

    TResume Resume;
    TOperandLexem OperandLexemOf;
    TAllowed Allowed;
    TAllowed TargetAllowed;
    TSymbol* Callee = nullptr;
    const TSymbol* Current = nullptr;
    TLexem* Error = nullptr;
    rtl::TPodArray<TSymbol*> Pending;  // right children of sequences, the next last
    rtl::TPodArray<TFrame> Frames;     // the nodes being translated, innermost last
};

// Ends a translated list: the final nop, and the jump-target marks.
void FinishTriads(TTriadList& list);
