/*
 * Assembles the program's asm block and then interprets it, one command a step, over six
 * registers, an array of memory slots and three flags. The read and write helpers carry all
 * operand access, so the switch holds only each command's arithmetic, and write also tells the
 * watcher. When the loop ends, by running off the commands or by the step limit, the slots that
 * are not temporaries become the run's variables.
 */
#include "AsmRun.h"

#include "AsmCommands.h"
#include "OutputNames.h"

#include <array>
#include <charconv>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace asmcode;

TRunResult RunCommands(const rtl::TStringList& program, int32_t input, long maxSteps, std::string& Error,
                       int from, TRunWatcher* watch) {
    TAssembler as;
    std::vector<TCommand> commands;
    TRunResult run;
    Error.clear();
    // Given a slot before assembly, so that the input has a place even if no command names it. The
    // memory is sized only after Assemble, when every name has its slot.
    const int inpVar = as.Slot("InpVar");
    if (!Assemble(program, from, as, commands, Error)) return run;
    std::vector<int32_t> memory(as.Names().size(), 0);
    memory[static_cast<size_t>(inpVar)] = input;
    std::array<uint32_t, 6> regs{}, saved{};
    bool zero = false, less = false, greater = false;

    auto read = [&](const TOperand& o) -> uint32_t {
        switch (o.Where) {
        case TWhere::Register: return regs[static_cast<size_t>(o.Value)];
        // The low byte is read zero-extended: with eax at 0x1234 this gives 0x34.
        case TWhere::Low: return regs[0] & 0xFF;
        case TWhere::Number: return static_cast<uint32_t>(o.Value);
        case TWhere::Memory: return static_cast<uint32_t>(memory[static_cast<size_t>(o.Value)]);
        case TWhere::None: break;
        }
        return 0;
    };
    auto write = [&](const TOperand& o, uint32_t v) {
        // A write to al keeps the upper 24 bits of eax: 0x12345678 with 1 written becomes
        // 0x12345601.
        if (o.Where == TWhere::Register) regs[static_cast<size_t>(o.Value)] = v;
        else if (o.Where == TWhere::Low) regs[0] = (regs[0] & ~0xFFu) | (v & 0xFF);
        else if (o.Where == TWhere::Memory) memory[static_cast<size_t>(o.Value)] = static_cast<int32_t>(v);
        if (!watch || o.Where == TWhere::None || o.Where == TWhere::Number) return;
        if (o.Where == TWhere::Memory) {
            const std::string_view name = as.Names()[static_cast<size_t>(o.Value)];
            watch->Assigned(name, static_cast<int32_t>(v), !IsTemporary(name));
        } else {
            // The register is read back after the store, so a write to al is reported as the whole
            // of eax.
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
        // Tested only while a command is left: three straight commands with maxSteps 3 still count
        // as finished.
        if (run.Steps == maxSteps) break;
        ++run.Steps;
        // pc moves on before the command runs, so a jump only has to overwrite it.
        const TCommand& c = commands[pc++];
        if (watch) watch->Step(c.Line, nullptr);
        switch (c.Op) {
        case TOp::Mov: write(c.A(), read(c.B())); break;
        // The sum is unsigned, so it wraps with no undefined behaviour, and the flags see the
        // wrapped value.
        case TOp::Add: write(c.A(), flagsOf(read(c.A()) + read(c.B()))); break;
        case TOp::Sub: write(c.A(), flagsOf(read(c.A()) - read(c.B()))); break;
        case TOp::And: write(c.A(), flagsOf(read(c.A()) & read(c.B()))); break;
        case TOp::Or: write(c.A(), flagsOf(read(c.A()) | read(c.B()))); break;
        case TOp::Xor: write(c.A(), flagsOf(read(c.A()) ^ read(c.B()))); break;
        case TOp::Cmp: {
            const auto a = static_cast<int32_t>(read(c.A())), b = static_cast<int32_t>(read(c.B()));
            // The operands are compared themselves, not their difference: -2147483648 against 1 is
            // less, though the wrapped difference, 2147483647, is positive.
            zero = a == b, less = a < b, greater = a > b;
            break;
        }
        case TOp::Neg: write(c.A(), flagsOf(0u - read(c.A()))); break;
        // Like mov and the set commands, this leaves the flags as they were for a later jnz.
        case TOp::Not: write(c.A(), ~read(c.A())); break;
        case TOp::Inc: write(c.A(), flagsOf(read(c.A()) + 1)); break;
        case TOp::Dec: write(c.A(), flagsOf(read(c.A()) - 1)); break;
        case TOp::SetL: write(c.A(), less); break;
        case TOp::SetG: write(c.A(), greater); break;
        case TOp::SetE: write(c.A(), zero); break;
        case TOp::SetNe: write(c.A(), !zero); break;
        case TOp::Jnz:
            if (!zero) pc = static_cast<size_t>(c.Target());
            break;
        case TOp::Jmp: pc = static_cast<size_t>(c.Target()); break;
        // A single copy, not a stack: a second pushad replaces the first.
        case TOp::PushAd: saved = regs; break;
        case TOp::PopAd: regs = saved; break;
        case TOp::Nop: break;
        }
    }
    run.Finished = pc >= commands.size();
    for (size_t i = 0; i < as.Names().size(); ++i) {
        const std::string_view name = as.Names()[i];
        // Slots run in the order the names were first met. After a stop at the limit these are the
        // values reached so far.
        if (IsTemporary(name)) continue;
        if (name == "CompileTest") run.Result = memory[i];
        run.Vars.emplace_back(name, memory[i]);
    }
    return run;
}
