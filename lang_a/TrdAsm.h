// Assembler generation for language A. Every triad's result is computed in
// eax; a result that a later triad needs (other than the very next one)
// is copied into a place: a register ebx..edi or a temporary _Tmp<n>.
// The generator remembers nothing between triads but the last entry of
// the command list and its companion text, which tell what eax holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Faults.h"
#include "StringList.h"
#include "triads/Triads.h"

// Place number to name: 0 eax, 1..5 ebx..edi, 6 and up _Tmp0, _Tmp1, ...
std::string RegisterName(int number);

// Sets the place of every triad's result in its Info, first fit with ebx
// first. Returns the number of places minus 5: the temporaries needed
// when positive.
int AllocateTemps(TTriadList& list);

// The assembler text of operand j of triad i; empty when it is in eax.
std::string AsmOperand(int i, const TTriadList& list, int j);

// Appends the commands of the triads from first up to last to lines. The
// generator reads back only the last line and its companion text, which
// tell what eax holds: a caller may take every other line away between
// two calls and go on with the next range. So the commands of ranges may
// be made apart, even at the same time, and joined in order, where the
// last line before a range is known without making what comes before it
// (StartsApart).
// With entryTriads, also gives the triad each entry added was made for.
// A fault (common/Faults.h) makes it break one of its rules.
void GenerateAsm(const TTriadList& list, int first, int last, rtl::TStringList& lines, bool optimise,
                 std::vector<int32_t>* entryTriads = nullptr, TFault fault = TFault::None);
// Whether the commands from triad first on may be made apart from those
// before it: at a jump target, whose label begins anew, or after an
// assignment, whose store leaves the last line and eax the same whatever
// came before it.
bool StartsApart(const TTriadList& list, int first);
// Puts into empty lines, before the commands from triad first on (which
// StartsApart), the entry those before it end with, for the generator to
// read back: none at 0 or at a jump target. The caller leaves those bytes
// out of what it writes; gives how many they are.
size_t StartApart(const TTriadList& list, int first, rtl::TStringList& lines, bool optimise,
                  TFault fault = TFault::None);
// The list cut into segments whose commands may be made apart: where each
// begins, 0 first, then triads that StartsApart at least size triads
// apart (each the first after the one before plus size), and Count() last.
std::vector<int> SegmentStarts(const TTriadList& list, int size);
