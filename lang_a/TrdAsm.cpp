#include "TrdAsm.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "SysUtils.h"

namespace {

constexpr int kRegisters = 5;

// First-fit search over the slots: the lowest slot whose triad index is at
// least i. A max-tree over the slots finds it in logarithmic time; leaves
// past the last slot hold -1 and never qualify.
class TSlots {
public:
    int Count() const { return Used; }
    int FindFirstAtLeast(int i) const {
        if (Tree.empty() || Tree[1] < i) return -1;
        int node = 1;
        while (node < Leaves) node = Tree[2 * node] >= i ? 2 * node : 2 * node + 1;
        return node - Leaves;
    }
    void Set(int slot, int triad) {
        int node = slot + Leaves;
        Tree[node] = triad;
        for (node /= 2; node >= 1; node /= 2) Tree[node] = std::max(Tree[2 * node], Tree[2 * node + 1]);
    }
    int Append(int triad) {
        if (Used == Leaves) Grow();
        Set(Used, triad);
        return Used++;
    }

private:
    void Grow() {
        std::vector<int> old(Tree.begin() + Leaves, Tree.begin() + 2 * Leaves);
        Leaves = Leaves ? 2 * Leaves : 16;
        Tree.assign(2 * Leaves, -1);
        for (int s = 0; s < static_cast<int>(old.size()); ++s) Tree[Leaves + s] = old[s];
        for (int node = Leaves - 1; node >= 1; --node)
            Tree[node] = std::max(Tree[2 * node], Tree[2 * node + 1]);
    }

    std::vector<int> Tree;
    int Leaves = 0;
    int Used = 0;
};

// What eax holds, read from the last entry of the command list. The texts
// are read before the next entry is added.
struct TEaxState {
    std::string_view LastLine;
    std::string_view EaxHolds;
};

// Room for the longest name of a place or a number.
constexpr size_t kNameRoom = 4 + rtl::IntCharsRoom;

std::string_view NumberText(long long value, char* room) {
    return {room, static_cast<size_t>(rtl::IntToChars(room, value) - room)};
}

// Place number to name, written into room when it is a temporary.
std::string_view PlaceName(int number, char* room) {
    static const std::string_view names[] = {"eax", "ebx", "ecx", "edx", "esi", "edi"};
    if (number <= kRegisters) return names[number];
    std::copy_n("_Tmp", 4, room);
    const char* end = rtl::IntToChars(room + 4, number - kRegisters - 1);
    return {room, static_cast<size_t>(end - room)};
}

// Operand j of triad i, written into room when it is a number or a
// temporary; empty when it is in eax.
std::string_view OperandText(int i, const TTriadList& list, int j, char* room) {
    const TTriadArg& arg = list.Triad(i).Arg(j);
    switch (arg.Kind) {
    case akNumber: return NumberText(arg.Value, room);
    case akIdent: return std::string_view(arg.Var()->Name) == "CompileTest" ? std::string_view("Result") : arg.Var()->Name;
    case akTriad: {
        const int c = arg.Value;
        if (c == i - 1) return {};
        const int place = list.Triad(c).Info;
        return place != 0 ? PlaceName(place, room) : std::string_view();
    }
    }
    return {};
}

// The text of an entry in up to four pieces, which go straight into the
// list without being joined first.
class TText {
public:
    TText() = default;
    TText(std::string_view a, std::string_view b = {}, std::string_view c = {}, std::string_view d = {})
        : Parts{a, b, c, d} {}
    TText(const char* text) : TText(std::string_view(text)) {}
    size_t Size() const {
        size_t size = 0;
        for (std::string_view p : Parts) size += p.size();
        return size;
    }
    bool Empty() const { return Size() == 0; }
    char* Write(char* at) const {
        for (std::string_view p : Parts) at = std::copy(p.begin(), p.end(), at);
        return at;
    }

private:
    std::string_view Parts[4];
};

class TGenerator {
public:
    TGenerator(const TTriadList& list, rtl::TStringList& lines, bool optimise, std::vector<int32_t>* entryTriads,
               TFault fault)
        : List(list), Lines(lines), Optimise(optimise), Fault(fault), EntryTriads(entryTriads) {
        if (Lines.Count() > 0) Holds = Lines.Object(Lines.Count() - 1);
    }
    // The commands of triads first up to last.
    void Run(int first, int last);

private:
    TEaxState ReadState() const;
    TText LoadEax(const TEaxState& eax, std::string_view v) const;
    TText OperandCommand(int i, const TEaxState& eax, std::string_view mnemonic, std::string_view v,
                         bool fullLogic) const;
    void GenBinary(int i, std::string_view mnemonic, std::string_view second = {});
    void GenUnary(int i, std::string_view mnemonic, std::string_view second, int j);
    void GenCompare(int i, std::string_view condition);
    void GenIf(int i);
    void GenAssign(int i);
    void Store(int i);
    // Adds an entry; with a triad index, the triad follows the text as a
    // comment. The companion tells what eax holds after the entry.
    void Add(const TText& text, int comment = -1, std::string_view companion = {}) {
        size_t bound = text.Size();
        if (comment >= 0) bound += 5 + TriadTextBound(List.Triad(comment));
        Lines.AddWritten(bound, [&](char* at) {
            at = text.Write(at);
            if (comment < 0) return at;
            at = std::copy_n("\t{ ", 3, at);
            at = WriteTriadText(at, List.Triad(comment), comment);
            return std::copy_n(" }", 2, at);
        }, companion);
        Holds = companion;
        if (EntryTriads) EntryTriads->push_back(Current);
    }

    const TTriadList& List;
    rtl::TStringList& Lines;
    const bool Optimise;
    const TFault Fault;
    std::vector<int32_t>* EntryTriads;  // when set, gets the triad of each entry
    int Current = -1;                   // the triad whose commands are being made
    std::string Holds;  // the companion of the last entry
    // Room for the texts of operands, places and labels of one triad.
    char Room1[kNameRoom], Room2[kNameRoom], Room3[kNameRoom];
};

TEaxState TGenerator::ReadState() const {
    if (Lines.Count() == 0) return {};
    return {Lines.Back(), Holds};
}

TText TGenerator::LoadEax(const TEaxState& eax, std::string_view v) const {
    // Whether the last entry stored eax into v.
    const std::string_view last = eax.LastLine;
    const bool stored = last.starts_with("\tmov\t") && last.substr(5).starts_with(v) &&
                        last.substr(5 + v.size()).starts_with(",eax");
    if (stored || eax.EaxHolds == v) return {};
    // The fault TFault::LostEax takes what eax holds for the operand.
    if (Fault == TFault::LostEax && !eax.EaxHolds.empty()) return {};
    if (Optimise) {
        const std::string_view h = eax.EaxHolds;
        if (v == "0") return h == "-1" ? "\tinc\teax" : h == "1" ? "\tdec\teax" : "\txor\teax,eax";
        if (v == "1")
            return h == "-1" ? "\tneg\teax" : h == "0" ? "\tinc\teax" : "\txor\teax,eax\r\n\tinc\teax";
        if (v == "-1")
            return h == "1" ? "\tneg\teax" : h == "0" ? "\tdec\teax" : "\txor\teax,eax\r\n\tdec\teax";
    }
    return {"\tmov\teax,", v};
}

// The command that applies the operation of triad i to eax and v. Both
// operands in eax: v is empty and the command takes eax itself. With
// fullLogic, "or" with 0 and "and" with 1 keep their command so that the
// flags follow eax.
TText TGenerator::OperandCommand(int i, const TEaxState& eax, std::string_view mnemonic, std::string_view v,
                                 bool fullLogic) const {
    const std::string_view operand = v.empty() ? "eax" : v;
    const TTriadKind kind = List.Triad(i).Kind;
    if (!Optimise) return {"\t", mnemonic, "\teax,", operand};
    if (v == "0" && (kind == tdAdd || kind == tdSub || (kind == tdOr && !fullLogic))) return "\t\t";
    if (v == "0" && kind == tdAnd) return LoadEax(eax, "0");
    if (v == "1" && kind == tdOr) return LoadEax(eax, "1");
    if (v == "1" && kind == tdAnd && !fullLogic) return "\t\t";
    if (v == "1" && (kind == tdAdd || kind == tdSub)) return kind == tdAdd ? "\tinc\teax" : "\tdec\teax";
    if (v == "-1" && (kind == tdAdd || kind == tdSub)) return kind == tdAdd ? "\tdec\teax" : "\tinc\teax";
    return {"\t", mnemonic, "\teax,", operand};
}

void TGenerator::GenBinary(int i, std::string_view mnemonic, std::string_view second) {
    TEaxState eax = ReadState();
    const std::string_view t1 = OperandText(i, List, 1, Room1), t2 = OperandText(i, List, 2, Room2);
    if (t1.empty() || t1 == eax.EaxHolds) {
        Add(OperandCommand(i, eax, mnemonic, t2, false), i);
    } else if (t2.empty() || t2 == eax.EaxHolds) {
        Add(OperandCommand(i, eax, mnemonic, t1, false), i);
        if (!second.empty()) Add({"\t", second, "\teax"});
    } else {
        const TText load = LoadEax(eax, t1);
        const bool loaded = !load.Empty();
        if (loaded) {
            Add(load);
            // From here on eax holds operand 1.
            eax = {Lines.Back(), t1};
        }
        Add(OperandCommand(i, eax, mnemonic, t2, loaded), i);
    }
    Store(i);
}

void TGenerator::GenUnary(int i, std::string_view mnemonic, std::string_view second, int j) {
    const TEaxState eax = ReadState();
    const std::string_view t = OperandText(i, List, j, Room1);
    if (!t.empty()) {
        const TText load = LoadEax(eax, t);
        if (!load.Empty()) Add(load);
    }
    Add({"\t", mnemonic, "\teax"}, i);
    if (!second.empty()) Add({"\t", second, "\teax,1"});
    Store(i);
}

void TGenerator::GenCompare(int i, std::string_view condition) {
    const TEaxState eax = ReadState();
    const std::string_view t1 = OperandText(i, List, 1, Room1), t2 = OperandText(i, List, 2, Room2);
    std::string_view code = condition;
    if (t1.empty()) {
        Add({"\tcmp\teax,", t2.empty() ? "eax" : t2}, i);
    } else if (t2.empty() && List.Triad(i).ArgKind(1) == akNumber) {
        // A number cannot come first: compare the other way round and
        // mirror the condition, so it still tests operand 1 against 2.
        Add({"\tcmp\teax,", t1}, i);
        code = code == "l" ? "g" : code == "g" ? "l" : code;
    } else if (t2.empty()) {
        Add({"\tcmp\t", t1, ",eax"}, i);
    } else {
        const TText load = LoadEax(eax, t1);
        if (!load.Empty()) Add(load);
        Add({"\tcmp\teax,", t2}, i);
    }
    Add({"\tset", code, "\tal"});
    Add("\tand\teax,1");
    Store(i);
}

void TGenerator::Store(int i) {
    const int place = List.Triad(i).Info;
    if (place == 0) return;
    const std::string_view name = PlaceName(place, Room3);
    Add({"\tmov\t", name, ",eax"}, -1, name);
}

void TGenerator::GenAssign(int i) {
    const TEaxState eax = ReadState();
    const std::string_view t = OperandText(i, List, 2, Room1);
    if (!t.empty()) {
        const TText load = LoadEax(eax, t);
        if (!load.Empty()) Add(load);
    }
    std::string_view target = List.Triad(i).Arg(1).Var()->Name;
    if (target == "CompileTest") target = "Result";
    Add({"\tmov\t", target, ",eax"}, i, t);
}

void TGenerator::GenIf(int i) {
    const TTriad& t = List.Triad(i);
    const int target = t.ArgValue(2) + 1;
    if (t.ArgKind(1) == akNumber) {
        if (t.ArgValue(1) == 0) Add({"\tjmp\t@M", NumberText(target, Room1)}, i);
        return;
    }
    const std::string_view condition = OperandText(i, List, 1, Room1);
    if (!condition.empty()) Add({"\tcmp\t", condition, ",0"});
    const std::string_view here = NumberText(i, Room2);
    Add({"\tjnz\t@F", here}, i);
    Add({"\tjmp\t@M", NumberText(target, Room3)});
    Add({"@F", here, ":"});
}

void TGenerator::Run(int first, int last) {
    for (int i = first; i < last; ++i) {
        Current = i;
        const TTriad& t = List.Triad(i);
        if (t.IsJumpTarget) Add({"@M", NumberText(i + 1LL, Room1), ":"});
        switch (t.Kind) {
        case tdIf: GenIf(i); break;
        case tdOr: GenBinary(i, "or"); break;
        case tdXor: GenBinary(i, "xor"); break;
        case tdAnd: GenBinary(i, "and"); break;
        case tdAdd: GenBinary(i, "add"); break;
        case tdSub: GenBinary(i, "sub", "neg"); break;
        case tdNot: GenUnary(i, "not", "and", 1); break;
        case tdNeg: GenUnary(i, "neg", {}, 2); break;
        // The fault TFault::CompareReversed swaps the two.
        case tdLess: GenCompare(i, Fault == TFault::CompareReversed ? "g" : "l"); break;
        case tdGreater: GenCompare(i, Fault == TFault::CompareReversed ? "l" : "g"); break;
        case tdEqual: GenCompare(i, "e"); break;
        case tdNotEqual: GenCompare(i, "ne"); break;
        case tdAssign: GenAssign(i); break;
        case tdJump: Add({"\tjmp\t@M", NumberText(t.ArgValue(2) + 1LL, Room1)}, i); break;
        case tdNop: Add("\tnop\t", i); break;
        case tdConst:
        case tdSame: break;
        }
    }
}

}  // namespace

std::string RegisterName(int number) {
    char room[kNameRoom];
    return std::string(PlaceName(number, room));
}

int AllocateTemps(TTriadList& list) {
    for (int i = 0; i < list.Count(); ++i) list.Triad(i).Info = 0;
    TSlots slots;
    for (int i = list.Count() - 1; i >= 0; --i) {
        const TTriad& t = list.Triad(i);
        for (int j = 1; j <= 2; ++j) {
            if (!IsValuePosition(t.Kind, j) || t.ArgKind(j) != akTriad) continue;
            const int a = t.ArgValue(j);
            TTriad& source = list.Triad(a);
            if (source.Info != 0 || a == i - 1) continue;
            int slot = slots.FindFirstAtLeast(i);
            if (slot >= 0)
                slots.Set(slot, a);
            else
                slot = slots.Append(a);
            source.Info = slot + 1;
        }
    }
    return slots.Count() - kRegisters;
}

std::string AsmOperand(int i, const TTriadList& list, int j) {
    char room[kNameRoom];
    return std::string(OperandText(i, list, j, room));
}

void GenerateAsm(const TTriadList& list, int first, int last, rtl::TStringList& lines, bool optimise,
                 std::vector<int32_t>* entryTriads, TFault fault) {
    TGenerator(list, lines, optimise, entryTriads, fault).Run(first, last);
}

bool StartsApart(const TTriadList& list, int first) {
    return first == 0 || list.Triad(first).IsJumpTarget || list.Triad(first - 1).Kind == tdAssign;
}

size_t StartApart(const TTriadList& list, int first, rtl::TStringList& lines, bool optimise, TFault fault) {
    if (first == 0 || list.Triad(first).IsJumpTarget) return 0;
    // The assignment's last entry, made alone: the commands before it may
    // differ with what came before, its store does not.
    rtl::TStringList alone;
    GenerateAsm(list, first - 1, first, alone, optimise, nullptr, fault);
    lines.AddObject(alone.Back(), alone.Object(alone.Count() - 1));
    return lines.Bytes().size();
}

std::vector<int> SegmentStarts(const TTriadList& list, int size) {
    std::vector<int> starts{0};
    const int count = list.Count();
    for (int i = size; i < count; ++i) {
        if (!StartsApart(list, i)) continue;
        starts.push_back(i);
        i += size - 1;
    }
    starts.push_back(count);
    return starts;
}
