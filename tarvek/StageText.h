// Texts of the compilation stages as the dump tool prints them, one line
// per entry (Windows-1251).
#pragma once

#include <string>
#include <vector>

#include "LexElem.h"
#include "SyntSymb.h"
#include "Triads.h"

// "<n>\t<kind name>\t<text>\t<line>\t<pos>\t<offset>", n from 1.
std::vector<std::string> LexemeLines(const TLexList& list);
// Pre-order, two blanks of indent per level; a nonterminal's text is
// followed by " [rule N]".
std::vector<std::string> TreeLines(const TSymbol& root);
// The listing of PrintTriads, jump targets marked with " *".
std::vector<std::string> MarkedTriadLines(const TTriadList& list);
