// Identifiers that the output program cannot carry. The output program is
// Pascal, which ignores letter case, with an inline assembler block: a
// source identifier that is, ignoring case, a reserved word, a name the
// program itself declares or calls, a register or a word of the inline
// assembler would be rejected there or silently mean something else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "common/OpenIndex.h"
#include "common/SeededHash.h"

// Whether the name has a meaning of its own in the output program. The
// exact spellings "InpVar" and "CompileTest" are the program's own
// parameter and function and stay allowed.
bool IsOutputWord(std::string_view name);

std::string LowerCase(std::string_view name);
// The same, into lower, which keeps its room for the next name.
void LowerCaseInto(std::string_view name, std::string& lower);
// Whether the two are the same but for letter case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// Names met so far, one for each spelling ignoring letter case. The names
// stay with the caller: entries are numbered 0, 1, ... in the order they
// are added, nameOf(k) gives entry k's name, and an index of the numbers
// by the hash of the lower-case spelling finds them (8 bytes a slot; a set
// of lower-case copies took some 70 bytes a name).
template <class TNameOf>
class TSpellings {
public:
    // With room for about count entries.
    TSpellings(TNameOf nameOf, size_t count) : NameOf(std::move(nameOf)) { Index.Reserve(count); }

    // Adds entry number, the next in turn, unless an earlier entry is the
    // same name but for letter case; says whether it was added.
    bool Add(uint32_t number) {
        const std::string_view name = NameOf(number);
        const uint64_t hash = HashOf(number);
        const auto twin = [this, name](int64_t other) {
            return SameIgnoringCase(NameOf(static_cast<uint32_t>(other)), name);
        };
        if (Index.Find(hash, twin) >= 0) return false;
        Index.Add(hash, number, [this](uint32_t k) { return HashOf(k); });
        return true;
    }

private:
    uint64_t HashOf(uint32_t number) {
        LowerCaseInto(NameOf(number), Lower);
        return seeded::Hash(Lower.data(), Lower.size());
    }

    TNameOf NameOf;
    TTaggedOpenIndex Index;
    std::string Lower;
};

// Whether the name is one of the output program's temporaries ("_Tmp" and
// digits, which no source identifier may be, in any letter case); a
// source's "_Tmp" or "_Tmpx" is a variable like any other.
bool IsTemporary(std::string_view name);
