// Graphviz DOT texts of what the stages make, for pictures a student hands
// in and for the windows' and the page's drawings: the syntax tree, the
// control-flow graph of a triad list and the scanner's automaton. The
// texts are UTF-8. Nodes are named n0, n1, ...: the tree's in pre-order,
// the blocks' in order, the states' in the order the automaton reaches
// them from its start.
#pragma once

#include <string>
#include <vector>

#include "Compile.h"

// The tree: a node a symbol, a nonterminal with its rule's number and
// right-hand side, a terminal with its text, the children in source order.
std::string TreeDot(const TSymbol& root, TLanguage language);
// The same of the subtree of node from (in pre-order), its nodes named by
// their numbers in the whole tree; past maxNodes, only the levels that
// fit, each node below them folded into its ancestor at the last level
// (which says how many it holds). Above a subtree stands its parent,
// named "u" and its number.
struct TTreePicture {
    std::string Dot;
    int Total = 0, Shown = 0;     // nodes of the subtree, and drawn
    std::vector<int> Folded;      // the nodes drawn that hold others
    int Parent = -1;              // of the subtree's root; -1 for the root
};
TTreePicture TreePicture(const TSymbol& root, TLanguage language, int from = 0, int maxNodes = 1 << 30);

// A basic block of a triad list: triads First..Last (0-based), entered
// only at First, left only after Last; the blocks control may go to
// next, the one after it first.
struct TFlowBlock {
    int First, Last;
    std::vector<int> Next;
};
std::vector<TFlowBlock> FlowBlocks(const TTriadList& list);
// The blocks as boxes of their triads' texts, a folded or repeated triad
// kept in the list (C, Same) grey as the list marks it, jumps as arrows
// ("да"/"нет" on a condition's).
std::string FlowDot(const TTriadList& list, TLanguage language);

// The scanner's automaton as its own steps show it: every state reached
// from the start, and for each the characters that lead to another state
// (or keep it), with the lexemes such a step emits; found by running the
// language's scanner on short lines, with an identifier table of its own.
struct TAutomatonEdge {
    int From, To;
    std::vector<unsigned char> Chars;  // none: the end of a line
    std::vector<TLexKind> Emits;
};
struct TAutomaton {
    std::vector<std::string> States;  // the first is the start
    std::vector<TAutomatonEdge> Edges;
};
TAutomaton ScannerAutomaton();
std::string AutomatonDot(const TAutomaton& automaton, TLanguage language);
