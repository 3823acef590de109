// The symbolic run of the output program's commands, for the prover: the
// emulator of AsmRun on terms. Registers, the flags and the temporaries
// are the run's own; variables are kept by their index in the identifier
// table, so that they compare with the tree's. Its joins are the commands
// the labels of the triads' jump targets stand before.
#include <array>
#include <charconv>
#include <unordered_map>

#include "AsmCommands.h"
#include "OutputNames.h"
#include "prove/ProveCursor.h"
#include "triads/Triads.h"
#include "Language.h"

using namespace asmcode;

namespace {

// Atoms of what the run holds besides variables, after a join.
constexpr int32_t kRegisterAtom = -1;  // -1 - register
constexpr int32_t kSavedAtom = -7;     // -7 - register
constexpr int32_t kFlagAtom = -13;     // -13 zero, -14 less, -15 greater
constexpr int32_t kTemporaryAtom = -16;  // -16 - slot

// What the flags hold: a comparison of two values, a result compared with
// 0, or (after a join) nothing known.
struct TFlags {
    enum : uint8_t { Compare, Result, Unknown } Kind = Compare;
    TTerm A = 0, B = 0;
};

struct TProgram {
    TAssembler Names;
    std::vector<TCommand> Commands;
    std::vector<int32_t> SlotVar;  // each memory slot's variable index, -1 for a temporary
    // The joins before each command: one a label of a jump target, for
    // targets whose triads made no commands between them (a loop in a
    // loop, both conditions constants) share a command and stay apart.
    std::vector<uint8_t> Joins;
    // For each label (by its number), how many joins stand before it at
    // its command: a jump to the second label of a command passes the
    // first.
    std::vector<uint8_t> JoinsBefore;
    // The commands "setCC al" that "and eax,1" follows, no label between:
    // the pair leaves eax the condition's 0 or 1, which the run makes in
    // one step, not through the terms of a low byte written and masked.
    std::vector<uint8_t> SetsWhole;
};

class TCommandCursor final : public TProveCursor {
public:
    TCommandCursor(std::shared_ptr<const TProgram> program, const std::function<bool(int32_t)>* isInput)
        : TProveCursor(isInput), Program(std::move(program)) {}

    TProveEvent Advance(TTermPool& pool, TProveBudget& budget) override {
        const std::vector<TCommand>& commands = Program->Commands;
        Refresh(pool);
        for (;;) {
            if (Pc >= commands.size()) return TProveEvent::Of(TProveEvent::End);
            if (!Inside && Passed < Program->Joins[Pc]) {
                ++Passed;
                return TProveEvent::Of(TProveEvent::Join, 0, static_cast<int64_t>(Pc) * 256 + Passed);
            }
            Inside = true;
            if (!budget.Take()) return TProveEvent::OutOfSteps();
            const TCommand& c = commands[Pc];
            size_t next = Pc + 1;
            uint8_t skip = 0;
            auto result = [&](TTerm v) {
                Flags = {TFlags::Result, v, pool.Const(0)};
                Write(c.A(), v, pool);
            };
            switch (c.Op) {
            case TOp::Mov: Write(c.A(), Read(c.B(), pool), pool); break;
            case TOp::Add: result(pool.Add(Read(c.A(), pool), Read(c.B(), pool))); break;
            case TOp::Sub: result(pool.Sub(Read(c.A(), pool), Read(c.B(), pool))); break;
            case TOp::And: result(pool.And(Read(c.A(), pool), Read(c.B(), pool))); break;
            case TOp::Or: result(pool.Or(Read(c.A(), pool), Read(c.B(), pool))); break;
            case TOp::Xor: result(pool.Xor(Read(c.A(), pool), Read(c.B(), pool))); break;
            case TOp::Cmp: Flags = {TFlags::Compare, Read(c.A(), pool), Read(c.B(), pool)}; break;
            case TOp::Neg: result(pool.Neg(Read(c.A(), pool))); break;
            case TOp::Not: Write(c.A(), pool.Not(Read(c.A(), pool)), pool); break;
            case TOp::Inc: result(pool.Add(Read(c.A(), pool), pool.Const(1))); break;
            case TOp::Dec: result(pool.Sub(Read(c.A(), pool), pool.Const(1))); break;
            case TOp::SetL: Set(c, Less(pool), pool, next); break;
            case TOp::SetG: Set(c, Greater(pool), pool, next); break;
            case TOp::SetE: Set(c, Zero(pool), pool, next); break;
            case TOp::SetNe: Set(c, pool.Xor(Zero(pool), pool.Const(1)), pool, next); break;
            case TOp::Jnz: {
                const TTerm taken = NotZero(pool);
                bool one;
                if (!Side(pool, taken, one)) return TProveEvent::Of(TProveEvent::Branch, taken);
                if (one) next = static_cast<size_t>(c.Target()), skip = Program->JoinsBefore[static_cast<size_t>(c.A().Value)];
                break;
            }
            case TOp::Jmp:
                next = static_cast<size_t>(c.Target()), skip = Program->JoinsBefore[static_cast<size_t>(c.A().Value)];
                break;
            case TOp::PushAd: Saved = Regs; break;
            case TOp::PopAd: Regs = Saved; break;
            case TOp::Nop: break;
            }
            Pc = next;
            Inside = false;
            Passed = skip;
            if (Vars.TakePause()) return TProveEvent::Of(TProveEvent::Pause);
        }
    }
    std::unique_ptr<TProveCursor> Clone() const override { return std::make_unique<TCommandCursor>(*this); }
    void Assign(const TProveCursor& other) override { *this = static_cast<const TCommandCursor&>(other); }
    void Forget() override {
        TProveCursor::Forget();
        Temporaries.Clear();
        Forgotten = true;
        Flags.Kind = TFlags::Unknown;
        Registers = TRegisters::Atoms;
    }

private:
    // The registers as the run starts them (0, no flag set) or after a
    // join (atoms), made in the pool of the proof at its first step.
    void Refresh(TTermPool& pool) {
        if (Registers == TRegisters::Ready) return;
        for (int32_t r = 0; r < 6; ++r) {
            const bool start = Registers == TRegisters::Start;
            Regs[static_cast<size_t>(r)] = start ? pool.Const(0) : pool.Atom(kRegisterAtom - r);
            Saved[static_cast<size_t>(r)] = start ? pool.Const(0) : pool.Atom(kSavedAtom - r);
        }
        if (Registers == TRegisters::Start) Flags = {TFlags::Compare, pool.Const(1), pool.Const(0)};
        Registers = TRegisters::Ready;
    }
    TTerm Read(const TOperand& o, TTermPool& pool) {
        switch (o.Where) {
        case TWhere::Register: return Regs[static_cast<size_t>(o.Value)];
        case TWhere::Low: return pool.And(Regs[0], pool.Const(0xFF));
        case TWhere::Number: return pool.Const(o.Value);
        case TWhere::Memory: {
            const int32_t var = Program->SlotVar[static_cast<size_t>(o.Value)];
            if (var >= 0) return Vars.Get(var, pool);
            if (const TTerm* value = Temporaries.Find(o.Value)) return *value;
            return Forgotten ? pool.Atom(kTemporaryAtom - o.Value) : pool.Const(0);
        }
        case TWhere::None: break;
        }
        return pool.Const(0);
    }
    void Write(const TOperand& o, TTerm v, TTermPool& pool) {
        if (o.Where == TWhere::Register) {
            Regs[static_cast<size_t>(o.Value)] = v;
        } else if (o.Where == TWhere::Low) {
            Regs[0] = pool.Or(pool.And(Regs[0], pool.Const(~0xFF)), pool.And(v, pool.Const(0xFF)));
        } else if (o.Where == TWhere::Memory) {
            const int32_t var = Program->SlotVar[static_cast<size_t>(o.Value)];
            if (var >= 0) Vars.Set(var, v);
            else Temporaries.Set(o.Value, v);
        }
    }
    // setCC: the low byte, or with the "and eax,1" after it the whole of
    // eax and the flags of the and: the terms that pair makes, in one step.
    void Set(const TCommand& c, TTerm condition, TTermPool& pool, size_t& next) {
        if (!Program->SetsWhole[Pc]) return Write(c.A(), condition, pool);
        const TTerm v = pool.And(condition, pool.Const(1));
        Regs[0] = v;
        Flags = {TFlags::Result, v, pool.Const(0)};
        next = Pc + 2;
    }
    // What jnz tests: the zero flag clear. After a result of 0 or 1, the
    // result itself (the term (v = 0) xor 1 comes to).
    TTerm NotZero(TTermPool& pool) const {
        if (Flags.Kind == TFlags::Result && pool.Mask(Flags.A) == 1) return Flags.A;
        return pool.Xor(Zero(pool), pool.Const(1));
    }
    TTerm Zero(TTermPool& pool) const {
        if (Flags.Kind == TFlags::Unknown) return pool.Atom(kFlagAtom);
        return pool.Equal(Flags.A, Flags.B);
    }
    TTerm Less(TTermPool& pool) const {
        if (Flags.Kind == TFlags::Unknown) return pool.Atom(kFlagAtom - 1);
        return pool.Less(Flags.A, Flags.B);
    }
    TTerm Greater(TTermPool& pool) const {
        if (Flags.Kind == TFlags::Unknown) return pool.Atom(kFlagAtom - 2);
        return pool.Less(Flags.B, Flags.A);
    }

    std::shared_ptr<const TProgram> Program;
    size_t Pc = 0;
    bool Inside = false;    // the command at Pc was begun: its joins are behind
    uint8_t Passed = 0;     // the joins before it met so far
    bool Forgotten = false;  // a join passed: what was not written since is unknown
    enum class TRegisters : uint8_t { Start, Atoms, Ready } Registers = TRegisters::Start;
    std::array<TTerm, 6> Regs{}, Saved{};
    TFlags Flags;
    TSmallMap Temporaries;
};

}  // namespace

std::unique_ptr<TProveCursor> CommandCursor(const rtl::TStringList& program, int from, const TTriadList& triads,
                                            const std::function<int32_t(std::string_view)>& varIndex,
                                            const std::function<bool(int32_t)>* isInput, std::string& error) {
    auto p = std::make_shared<TProgram>();
    p->Names.Slot("InpVar");
    if (!Assemble(program, from, p->Names, p->Commands, error)) return nullptr;
    for (const std::string_view name : p->Names.Names()) p->SlotVar.push_back(IsTemporary(name) ? -1 : varIndex(name));
    // The labels of the triads' jump targets ("@M" and the triad's
    // number) are the joins, as the triad list's are: the generator writes
    // one for every target, whether a jump to it was written or (its
    // condition a constant) not; one at a jump triad only passes the paths
    // on to the jump's target.
    p->Joins.assign(p->Commands.size() + 1, 0);
    p->JoinsBefore.assign(p->Names.LabelAt.size(), 0);
    std::vector<uint8_t> seen(p->Names.LabelAt.size(), 0);
    for (const TAssembler::TLabel& label : p->Names.Labels) {
        uint8_t& joins = p->Joins[static_cast<size_t>(label.At)];
        const auto number = static_cast<size_t>(label.Number);
        if (!seen[number]) p->JoinsBefore[number] = joins, seen[number] = 1;
        const std::string_view name = p->Names.LabelNumbers.Names()[number];
        if (!name.starts_with("@M")) continue;
        int64_t triad = 0;
        const auto [end, failed] = std::from_chars(name.data() + 2, name.data() + name.size(), triad);
        const bool passes = failed == std::errc() && triad >= 1 && triad <= triads.Count() &&
                            triads.Triad(static_cast<int>(triad - 1)).Kind == tdJump;
        if (!passes && joins < 255) ++joins;
    }
    std::vector<uint8_t> labelled(p->Commands.size() + 1, 0);
    for (const TAssembler::TLabel& label : p->Names.Labels) labelled[static_cast<size_t>(label.At)] = 1;
    p->SetsWhole.assign(p->Commands.size(), 0);
    for (size_t i = 0; i + 1 < p->Commands.size(); ++i) {
        const TCommand& c = p->Commands[i];
        const TCommand& d = p->Commands[i + 1];
        const bool set = c.Op == TOp::SetL || c.Op == TOp::SetG || c.Op == TOp::SetE || c.Op == TOp::SetNe;
        p->SetsWhole[i] = set && c.A().Where == TWhere::Low && !labelled[i + 1] && d.Op == TOp::And &&
                          d.A().Where == TWhere::Register && d.A().Value == 0 && d.B().Where == TWhere::Number &&
                          d.B().Value == 1;
    }
    return std::make_unique<TCommandCursor>(std::move(p), isInput);
}
