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
#include <unordered_map>
#include <vector>

#include "StringList.h"

namespace asmcode {

enum class TOp : uint8_t { Mov, Add, Sub, And, Or, Xor, Cmp, Neg, Not, Inc, Dec, SetL, SetG, SetE, SetNe,
                           Jnz, Jmp, PushAd, PopAd, Nop };
enum class TWhere : uint8_t { None, Register, Low, Number, Memory };

struct TOperand {
    TWhere Where = TWhere::None;
    int32_t Value = 0;  // a register's number, a number, or a memory slot
};

struct TCommand {
    TOp Op;
    TOperand A, B;
    std::string_view Label;  // a jump's target in the program's text, until it becomes an index
    int Target = -1;
    int Line = -1;  // the program's line it was read from
};

inline constexpr std::string_view kRegisters[] = {"eax", "ebx", "ecx", "edx", "esi", "edi"};

// Names are looked up as views into the program's text, which outlives
// the assembly: a program of millions of commands is read in one pass.
class TAssembler {
public:
    // The memory slot of a name; Result is CompileTest's.
    int Slot(std::string_view name) {
        if (name == "Result") name = "CompileTest";
        auto [it, added] = Slots.emplace(name, static_cast<int>(Names.size()));
        if (added) Names.emplace_back(name);
        return it->second;
    }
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

    std::unordered_map<std::string_view, int> Slots;
    std::vector<std::string> Names;
    // Every label of the block and the index of the command it stands
    // before, in the program's order.
    std::vector<std::pair<std::string_view, int>> Labels;
};

// The commands of the program's asm block, labels resolved; false with
// Error set for a line that is no command of the subset.
bool Assemble(const rtl::TStringList& program, int from, TAssembler& as, std::vector<TCommand>& commands,
              std::string& Error);

}  // namespace asmcode
