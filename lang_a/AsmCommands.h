// The commands of the output program as the emulators read them: the
// lines of its asm block, each a command of the x86 subset the generator
// writes with its operands, labels resolved to the index of the command
// they stand before. Both the runner (AsmRun) and the prover's symbolic
// run read them here.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/OpenIndex.h"
#include "StringList.h"

namespace asmcode {

enum class TOp : uint8_t { Mov, Add, Sub, And, Or, Xor, Cmp, Neg, Not, Inc, Dec, SetL, SetG, SetE, SetNe,
                           Jnz, Jmp, PushAd, PopAd, Nop };
enum class TWhere : uint8_t { None, Register, Low, Number, Memory };

struct TOperand {
    TWhere Where = TWhere::None;
    int32_t Value = 0;  // a register's number, a number, or a memory slot
};

// A command in 16 bytes, its operands' kinds beside the operation (a
// program of millions of commands is read whole before a run or a proof,
// and its pages are the cost). A jump's A is {None, the number of its
// label in TAssembler::LabelNumbers}; it has no B, and keeps there the
// index of the command the label stands before.
class TCommand {
public:
    TCommand(TOp op, TOperand a, TOperand b, int line)
        : Op(op), AWhere(a.Where), BWhere(b.Where), AValue(a.Value), BValue(b.Value), Line(line) {}

    TOperand A() const { return {AWhere, AValue}; }
    TOperand B() const { return {BWhere, BValue}; }
    // A jump's: the index of the command its label stands before.
    int Target() const { return BValue; }
    void SetTarget(int at) { BValue = at; }

    TOp Op;

private:
    TWhere AWhere, BWhere;
    int32_t AValue, BValue;

public:
    int Line;  // the program's line it was read from
};
static_assert(sizeof(TCommand) == 16, "a command is read in millions: keep it 16 bytes");

inline constexpr std::string_view kRegisters[] = {"eax", "ebx", "ecx", "edx", "esi", "edi"};

// Names to numbers in the order they come: an open-addressing table of
// views into the program's text, which outlives the assembly, under the
// compiler's seeded hash (a program of millions of commands is read in
// one pass, and no chosen names make it slow).
class TNameNumbers {
public:
    // The number of name, new ones numbered from 0 in turn; added says
    // whether it is new.
    int Number(std::string_view name, bool& added);
    const std::vector<std::string_view>& Names() const { return Keys; }

private:
    std::vector<std::string_view> Keys;
    std::vector<uint64_t> Hashes;  // each key's, for the index to grow without reading the text
    TTaggedOpenIndex Index;
};

class TAssembler {
public:
    // The memory slot of a name; Result is CompileTest's.
    int Slot(std::string_view name) {
        if (name == "Result") name = "CompileTest";
        bool added = false;
        return Slots.Number(name, added);
    }
    // Each slot's name.
    const std::vector<std::string_view>& Names() const { return Slots.Names(); }
    bool Operand(std::string_view text, TOperand& operand) {
        if (text.size() == 3 && text[0] == 'e')
            for (int r = 0; r < 6; ++r)
                if (text == kRegisters[r]) return operand = {TWhere::Register, r}, true;
        if (text == "al") return operand = {TWhere::Low, 0}, true;
        if (!text.empty() && (text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) {
            int32_t value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size()) return false;
            return operand = {TWhere::Number, value}, true;
        }
        if (text.empty()) return false;
        operand = {TWhere::Memory, Slot(text)};
        return true;
    }

    TNameNumbers Slots;
    // Every label a jump names, in the order first named, and the index
    // of the command it stands before (-1 until it is found).
    TNameNumbers LabelNumbers;
    std::vector<int> LabelAt;
    // Every label of the block, in the program's order (its name is
    // LabelNumbers.Names()[Number]).
    struct TLabel {
        int Number;  // in LabelNumbers
        int At;      // the index of the command it stands before
    };
    std::vector<TLabel> Labels;
};

// The commands of the program's asm block, labels resolved; false with
// Error set for a line that is no command of the subset.
bool Assemble(const rtl::TStringList& program, int from, TAssembler& as, std::vector<TCommand>& commands,
              std::string& Error);

}  // namespace asmcode
