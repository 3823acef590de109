#include "AsmRun.h"

#include <array>
#include <charconv>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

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

constexpr std::string_view kRegisters[] = {"eax", "ebx", "ecx", "edx", "esi", "edi"};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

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
};

struct TMnemonic {
    std::string_view Name;
    TOp Op;
    int Operands;  // 0, 1, 2, or -1 for a label
};

constexpr TMnemonic kMnemonics[] = {
    {"mov", TOp::Mov, 2},   {"add", TOp::Add, 2},   {"sub", TOp::Sub, 2},     {"and", TOp::And, 2},
    {"or", TOp::Or, 2},     {"xor", TOp::Xor, 2},   {"cmp", TOp::Cmp, 2},     {"neg", TOp::Neg, 1},
    {"not", TOp::Not, 1},   {"inc", TOp::Inc, 1},   {"dec", TOp::Dec, 1},     {"setl", TOp::SetL, 1},
    {"setg", TOp::SetG, 1}, {"sete", TOp::SetE, 1}, {"setne", TOp::SetNe, 1}, {"jnz", TOp::Jnz, -1},
    {"jmp", TOp::Jmp, -1},  {"pushad", TOp::PushAd, 0}, {"popad", TOp::PopAd, 0}, {"nop", TOp::Nop, 0},
};

// The commands of the program's asm block, labels resolved; false with
// Error set for a line that is no command of the subset.
bool Assemble(const rtl::TStringList& program, int from, TAssembler& as, std::vector<TCommand>& commands,
              std::string& Error) {
    std::unordered_map<std::string_view, int> labels;
    bool inside = false;
    for (int i = from; i < program.Count(); ++i) {
        const std::string_view entry = program[i];
        // An entry may hold two commands joined by CR LF.
        for (size_t start = 0; start <= entry.size();) {
            size_t end = entry.find("\r\n", start);
            if (end == std::string_view::npos) end = entry.size();
            std::string_view line = entry.substr(start, end - start);
            start = end + 2;
            if (!inside) {
                inside = line == "  asm";
                continue;
            }
            if (line == "  end;") goto done;
            if (const size_t brace = line.find('{'); brace != std::string_view::npos) line = line.substr(0, brace);
            line = Trim(line);
            if (line.empty()) continue;
            if (line.back() == ':') {
                labels.emplace(line.substr(0, line.size() - 1), static_cast<int>(commands.size()));
                continue;
            }
            size_t gap = 0;
            while (gap < line.size() && line[gap] != ' ' && line[gap] != '\t') ++gap;
            if (gap == line.size()) gap = std::string_view::npos;
            const std::string_view name = line.substr(0, gap);
            const std::string_view rest = gap == std::string_view::npos ? std::string_view() : Trim(line.substr(gap));
            static const std::unordered_map<std::string_view, const TMnemonic*> byName = [] {
                std::unordered_map<std::string_view, const TMnemonic*> map;
                for (const TMnemonic& m : kMnemonics) map.emplace(m.Name, &m);
                return map;
            }();
            const auto known = byName.find(name);
            const TMnemonic* m = known == byName.end() ? nullptr : known->second;
            if (!m) return Error = "unknown command: " + std::string(line), false;
            TCommand c{m->Op, {}, {}, {}, -1, i};
            bool ok = true;
            if (m->Operands == -1) {
                c.Label = rest;
                ok = !rest.empty();
            } else if (m->Operands == 2) {
                const size_t comma = rest.find(',');
                ok = comma != std::string_view::npos && as.Operand(Trim(rest.substr(0, comma)), c.A) &&
                     as.Operand(Trim(rest.substr(comma + 1)), c.B);
            } else if (m->Operands == 1) {
                ok = as.Operand(rest, c.A);
            } else {
                ok = rest.empty();
            }
            if (!ok) return Error = "unknown operands: " + std::string(line), false;
            commands.push_back(std::move(c));
        }
    }
    return Error = "no asm block", false;
done:
    for (TCommand& c : commands) {
        if (c.Label.empty()) continue;
        auto it = labels.find(c.Label);
        if (it == labels.end()) return Error = "unknown label: " + std::string(c.Label), false;
        c.Target = it->second;
    }
    return true;
}

}  // namespace

TRunResult RunCommands(const rtl::TStringList& program, int32_t input, long maxSteps, std::string& Error,
                       int from, TRunWatcher* watch) {
    TAssembler as;
    std::vector<TCommand> commands;
    TRunResult run;
    Error.clear();
    const int inpVar = as.Slot("InpVar");
    if (!Assemble(program, from, as, commands, Error)) return run;
    std::vector<int32_t> memory(as.Names.size(), 0);
    memory[static_cast<size_t>(inpVar)] = input;
    std::array<uint32_t, 6> regs{}, saved{};
    bool zero = false, less = false, greater = false;

    auto read = [&](const TOperand& o) -> uint32_t {
        switch (o.Where) {
        case TWhere::Register: return regs[static_cast<size_t>(o.Value)];
        case TWhere::Low: return regs[0] & 0xFF;
        case TWhere::Number: return static_cast<uint32_t>(o.Value);
        case TWhere::Memory: return static_cast<uint32_t>(memory[static_cast<size_t>(o.Value)]);
        case TWhere::None: break;
        }
        return 0;
    };
    auto write = [&](const TOperand& o, uint32_t v) {
        if (o.Where == TWhere::Register) regs[static_cast<size_t>(o.Value)] = v;
        else if (o.Where == TWhere::Low) regs[0] = (regs[0] & ~0xFFu) | (v & 0xFF);
        else if (o.Where == TWhere::Memory) memory[static_cast<size_t>(o.Value)] = static_cast<int32_t>(v);
        if (!watch || o.Where == TWhere::None || o.Where == TWhere::Number) return;
        if (o.Where == TWhere::Memory) {
            const std::string& name = as.Names[static_cast<size_t>(o.Value)];
            watch->Assigned(name, static_cast<int32_t>(v), !name.starts_with("_Tmp"));
        } else {
            const size_t r = o.Where == TWhere::Low ? 0 : static_cast<size_t>(o.Value);
            watch->Assigned(kRegisters[r], static_cast<int32_t>(regs[r]), false);
        }
    };
    // The flags of a result, as a comparison of it with 0.
    auto flagsOf = [&](uint32_t v) {
        zero = v == 0;
        less = static_cast<int32_t>(v) < 0;
        greater = static_cast<int32_t>(v) > 0;
        return v;
    };

    size_t pc = 0;
    while (pc < commands.size()) {
        if (run.Steps == maxSteps) break;
        ++run.Steps;
        const TCommand& c = commands[pc++];
        if (watch) watch->Step(c.Line, nullptr);
        switch (c.Op) {
        case TOp::Mov: write(c.A, read(c.B)); break;
        case TOp::Add: write(c.A, flagsOf(read(c.A) + read(c.B))); break;
        case TOp::Sub: write(c.A, flagsOf(read(c.A) - read(c.B))); break;
        case TOp::And: write(c.A, flagsOf(read(c.A) & read(c.B))); break;
        case TOp::Or: write(c.A, flagsOf(read(c.A) | read(c.B))); break;
        case TOp::Xor: write(c.A, flagsOf(read(c.A) ^ read(c.B))); break;
        case TOp::Cmp: {
            const auto a = static_cast<int32_t>(read(c.A)), b = static_cast<int32_t>(read(c.B));
            zero = a == b, less = a < b, greater = a > b;
            break;
        }
        case TOp::Neg: write(c.A, flagsOf(0u - read(c.A))); break;
        case TOp::Not: write(c.A, ~read(c.A)); break;
        case TOp::Inc: write(c.A, flagsOf(read(c.A) + 1)); break;
        case TOp::Dec: write(c.A, flagsOf(read(c.A) - 1)); break;
        case TOp::SetL: write(c.A, less); break;
        case TOp::SetG: write(c.A, greater); break;
        case TOp::SetE: write(c.A, zero); break;
        case TOp::SetNe: write(c.A, !zero); break;
        case TOp::Jnz:
            if (!zero) pc = static_cast<size_t>(c.Target);
            break;
        case TOp::Jmp: pc = static_cast<size_t>(c.Target); break;
        case TOp::PushAd: saved = regs; break;
        case TOp::PopAd: regs = saved; break;
        case TOp::Nop: break;
        }
    }
    run.Finished = pc >= commands.size();
    for (size_t i = 0; i < as.Names.size(); ++i) {
        const std::string& name = as.Names[i];
        if (name.starts_with("_Tmp")) continue;
        if (name == "CompileTest") run.Result = memory[i];
        run.Vars.emplace_back(name, memory[i]);
    }
    return run;
}
