// Texts of the explorer around the stages that both faces show, the
// window and the web page (Windows-1251): made here once, so the two never
// word them differently.
#pragma once

#include <string>
#include <vector>

// Under the triad lists: how many triads each holds and what the colours
// of their rows mean.
std::string TriadLegend(int built, int folded, int same);

// Over the pages after the lexemes and the tree while the source does not
// compile: they show the last compilation that did, not the current text.
std::string StaleNotice();

// The headings of the lexeme table's columns.
std::vector<std::string> LexemeTableHeader();
