#include "TrdAsm.h"

#include <initializer_list>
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

std::string Cat(std::initializer_list<std::string_view> parts) {
    size_t size = 0;
    for (std::string_view p : parts) size += p.size();
    std::string text;
    text.reserve(size);
    for (std::string_view p : parts) text += p;
    return text;
}

class TGenerator {
public:
    TGenerator(const TTriadList& list, rtl::TStringList& lines, bool optimise,
               size_t spillBytes = 0, const TSpill* spill = nullptr)
        : List(list), Lines(lines), Optimise(optimise), SpillBytes(spillBytes), Spill(spill) {
        if (Lines.Count() > 0) Holds = Lines.Object(Lines.Count() - 1);
    }
    void Run();

private:
    TEaxState ReadState() const;
    std::string LoadEax(const TEaxState& eax, std::string_view v) const;
    std::string_view OperandCommand(int i, const TEaxState& eax, const char* mnemonic,
                                    const std::string& v, bool fullLogic) const;
    void GenBinary(int i, const char* mnemonic, const char* second);
    void GenUnary(int i, const char* mnemonic, const char* second, int j);
    void GenCompare(int i, const char* condition);
    void GenIf(int i);
    void GenAssign(int i);
    void Store(int i);
    // The text with the triad as a comment after it, in a buffer that the
    // next call reuses.
    std::string_view WithComment(std::string_view text, int i) const {
        Commented.assign(text);
        Commented += "\t{ ";
        AppendTriadText(Commented, List.Triad(i), i);
        Commented += " }";
        return Commented;
    }
    void Add(std::string_view line, std::string_view companion = {}) {
        Lines.AddObject(line, std::string(companion));
        Holds = companion;
    }

    const TTriadList& List;
    rtl::TStringList& Lines;
    const bool Optimise;
    const size_t SpillBytes;
    const TSpill* Spill;
    std::string Holds;  // the companion of the last entry
    mutable std::string Commented;
};

TEaxState TGenerator::ReadState() const {
    if (Lines.Count() == 0) return {};
    return {Lines.Back(), Holds};
}

std::string TGenerator::LoadEax(const TEaxState& eax, std::string_view v) const {
    // Whether the last entry stored eax into v.
    const std::string_view last = eax.LastLine;
    const bool stored = last.starts_with("\tmov\t") && last.substr(5).starts_with(v) &&
                        last.substr(5 + v.size()).starts_with(",eax");
    if (stored || eax.EaxHolds == v) return "";
    if (Optimise) {
        const std::string_view h = eax.EaxHolds;
        if (v == "0") return h == "-1" ? "\tinc\teax" : h == "1" ? "\tdec\teax" : "\txor\teax,eax";
        if (v == "1")
            return h == "-1" ? "\tneg\teax" : h == "0" ? "\tinc\teax" : "\txor\teax,eax\r\n\tinc\teax";
        if (v == "-1")
            return h == "1" ? "\tneg\teax" : h == "0" ? "\tdec\teax" : "\txor\teax,eax\r\n\tdec\teax";
    }
    return Cat({"\tmov\teax,", v});
}

// The entry that applies the operation of triad i to eax and v. Both
// operands in eax: v is empty and the command takes eax itself. With
// fullLogic, "or" with 0 and "and" with 1 keep their command so that the
// flags follow eax. The text lasts until the next comment is made.
std::string_view TGenerator::OperandCommand(int i, const TEaxState& eax, const char* mnemonic,
                                            const std::string& v, bool fullLogic) const {
    const std::string operand = v.empty() ? "eax" : v;
    std::string text;
    const TTriadKind kind = List.Triad(i).Kind;
    if (!Optimise) {
        text = Cat({"\t", mnemonic, "\teax,", operand});
    } else if (v == "0" && (kind == tdAdd || kind == tdSub || (kind == tdOr && !fullLogic))) {
        text = "\t\t";
    } else if (v == "0" && kind == tdAnd) {
        text = LoadEax(eax, "0");
    } else if (v == "1" && kind == tdOr) {
        text = LoadEax(eax, "1");
    } else if (v == "1" && kind == tdAnd && !fullLogic) {
        text = "\t\t";
    } else if (v == "1" && (kind == tdAdd || kind == tdSub)) {
        text = kind == tdAdd ? "\tinc\teax" : "\tdec\teax";
    } else if (v == "-1" && (kind == tdAdd || kind == tdSub)) {
        text = kind == tdAdd ? "\tdec\teax" : "\tinc\teax";
    } else {
        text = Cat({"\t", mnemonic, "\teax,", operand});
    }
    return WithComment(text, i);
}

void TGenerator::GenBinary(int i, const char* mnemonic, const char* second) {
    TEaxState eax = ReadState();
    const std::string t1 = AsmOperand(i, List, 1), t2 = AsmOperand(i, List, 2);
    if (t1.empty() || t1 == eax.EaxHolds) {
        Add(OperandCommand(i, eax, mnemonic, t2, false));
    } else if (t2.empty() || t2 == eax.EaxHolds) {
        Add(OperandCommand(i, eax, mnemonic, t1, false));
        if (second) Add(Cat({"\t", second, "\teax"}));
    } else {
        std::string load = LoadEax(eax, t1);
        const bool loaded = !load.empty();
        if (loaded) {
            Add(load);
            // From here on eax holds operand 1.
            eax = {load, t1};
        }
        Add(OperandCommand(i, eax, mnemonic, t2, loaded));
    }
    Store(i);
}

void TGenerator::GenUnary(int i, const char* mnemonic, const char* second, int j) {
    const TEaxState eax = ReadState();
    const std::string t = AsmOperand(i, List, j);
    if (!t.empty()) {
        std::string load = LoadEax(eax, t);
        if (!load.empty()) Add(load);
    }
    Add(WithComment(Cat({"\t", mnemonic, "\teax"}), i));
    if (second) Add(Cat({"\t", second, "\teax,1"}));
    Store(i);
}

void TGenerator::GenCompare(int i, const char* condition) {
    const TEaxState eax = ReadState();
    const std::string t1 = AsmOperand(i, List, 1), t2 = AsmOperand(i, List, 2);
    std::string code = condition;
    if (t1.empty()) {
        Add(WithComment(Cat({"\tcmp\teax,", t2.empty() ? "eax" : t2}), i));
    } else if (t2.empty() && List.Triad(i).ArgKind(1) == akNumber) {
        // A number cannot come first: compare the other way round and
        // mirror the condition, so it still tests operand 1 against 2.
        Add(WithComment(Cat({"\tcmp\teax,", t1}), i));
        code = code == "l" ? "g" : code == "g" ? "l" : code;
    } else if (t2.empty()) {
        Add(WithComment(Cat({"\tcmp\t", t1, ",eax"}), i));
    } else {
        std::string load = LoadEax(eax, t1);
        if (!load.empty()) Add(load);
        Add(WithComment(Cat({"\tcmp\teax,", t2}), i));
    }
    Add(Cat({"\tset", code, "\tal"}));
    Add("\tand\teax,1");
    Store(i);
}

void TGenerator::Store(int i) {
    const int place = List.Triad(i).Info;
    if (place == 0) return;
    const std::string name = RegisterName(place);
    Add(Cat({"\tmov\t", name, ",eax"}), name);
}

void TGenerator::GenAssign(int i) {
    const TEaxState eax = ReadState();
    const std::string t = AsmOperand(i, List, 2);
    if (!t.empty()) {
        std::string load = LoadEax(eax, t);
        if (!load.empty()) Add(load);
    }
    std::string_view target = List.Triad(i).Arg(1).Var->Name;
    if (target == "CompileTest") target = "Result";
    Add(WithComment(Cat({"\tmov\t", target, ",eax"}), i), t);
}

void TGenerator::GenIf(int i) {
    const TTriad& t = List.Triad(i);
    const int target = t.ArgValue(2) + 1;
    if (t.ArgKind(1) == akNumber) {
        if (t.ArgValue(1) == 0) Add(WithComment(Cat({"\tjmp\t@M", rtl::IntToStr(target)}), i));
        return;
    }
    const std::string condition = AsmOperand(i, List, 1);
    if (!condition.empty()) Add(Cat({"\tcmp\t", condition, ",0"}));
    const std::string here = rtl::IntToStr(i);
    Add(WithComment(Cat({"\tjnz\t@F", here}), i));
    Add(Cat({"\tjmp\t@M", rtl::IntToStr(target)}));
    Add(Cat({"@F", here, ":"}));
}

void TGenerator::Run() {
    for (int i = 0; i < List.Count(); ++i) {
        const TTriad& t = List.Triad(i);
        if (t.IsJumpTarget) Add(Cat({"@M", rtl::IntToStr(i + 1LL), ":"}));
        switch (t.Kind) {
        case tdIf: GenIf(i); break;
        case tdOr: GenBinary(i, "or", nullptr); break;
        case tdXor: GenBinary(i, "xor", nullptr); break;
        case tdAnd: GenBinary(i, "and", nullptr); break;
        case tdAdd: GenBinary(i, "add", nullptr); break;
        case tdSub: GenBinary(i, "sub", "neg"); break;
        case tdNot: GenUnary(i, "not", "and", 1); break;
        case tdNeg: GenUnary(i, "neg", nullptr, 2); break;
        case tdLess: GenCompare(i, "l"); break;
        case tdGreater: GenCompare(i, "g"); break;
        case tdEqual: GenCompare(i, "e"); break;
        case tdNotEqual: GenCompare(i, "ne"); break;
        case tdAssign: GenAssign(i); break;
        case tdJump: Add(WithComment(Cat({"\tjmp\t@M", rtl::IntToStr(t.ArgValue(2) + 1LL)}), i)); break;
        case tdNop: Add(WithComment("\tnop\t", i)); break;
        case tdConst:
        case tdSame: break;
        }
        if (Spill && Lines.Bytes().size() > SpillBytes) {
            (*Spill)(Lines.Head(Lines.Count() - 1));
            Lines.KeepLast();
        }
    }
}

}  // namespace

std::string RegisterName(int number) {
    static const char* const names[] = {"eax", "ebx", "ecx", "edx", "esi", "edi"};
    if (number <= kRegisters) return names[number];
    return Cat({"_Tmp", rtl::IntToStr(number - kRegisters - 1)});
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
    const TTriadArg& arg = list.Triad(i).Arg(j);
    switch (arg.Kind) {
    case akNumber: return rtl::IntToStr(arg.Value);
    case akIdent: return arg.Var->Name == "CompileTest" ? "Result" : arg.Var->Name;
    case akTriad: {
        const int c = arg.Value;
        if (c == i - 1) return "";
        const int place = list.Triad(c).Info;
        return place != 0 ? RegisterName(place) : "";
    }
    }
    return "";
}

int GenerateAsm(const TTriadList& list, rtl::TStringList& lines, bool optimise) {
    TGenerator(list, lines, optimise).Run();
    return lines.Count();
}

void GenerateAsm(const TTriadList& list, rtl::TStringList& lines, bool optimise,
                 size_t spillBytes, const TSpill& spill) {
    TGenerator(list, lines, optimise, spillBytes, &spill).Run();
}
