/*
 * Turns the text of an asm block into an array of commands in two passes. The first walks the
 * lines, splits each into a mnemonic and operands, and gives every label a number the first time a
 * jump or the label itself names it. The second goes over the commands alone and replaces those
 * numbers by command indices, since a jump may come before its label. Names are kept as views, so
 * the program's text must stay in place while the assembler is in use.
 */
#include "AsmCommands.h"

#include <algorithm>

#include "common/SeededHash.h"

namespace asmcode {

namespace {

// Names are a few characters: compared in place, not by a call.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

// Equal hashes are not enough: Find also compares the text, and a negative result means the name
// is new. The key and its hash are stored before Index.Add, so the number put in the index already
// has its entries in both vectors.
int TNameNumbers::Number(std::string_view name, bool& added) {
    const auto hashOf = [this](uint32_t k) { return Hashes[k]; };
    const uint64_t hash = seeded::Hash(name.data(), name.size());
    const int64_t found = Index.Find(hash, [&](uint32_t k) { return SameName(Keys[k], name); });
    added = found < 0;
    if (!added) return static_cast<int>(found);
    Keys.push_back(name);
    Hashes.push_back(hash);
    Index.Add(hash, static_cast<uint32_t>(Keys.size() - 1), hashOf);
    return static_cast<int>(Keys.size() - 1);
}

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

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

const TMnemonic* FindMnemonic(std::string_view name) {
    // The loop reads name[0], so an empty name has to leave here.
    if (name.empty()) return nullptr;
    for (const TMnemonic& m : kMnemonics)
        if (m.Name[0] == name[0] && m.Name == name) return &m;
    return nullptr;
}

}  // namespace

// The commands of the program's asm block, labels resolved; false with
// Error set for a line that is no command of the subset.
bool Assemble(const rtl::TStringList& program, int from, TAssembler& as, std::vector<TCommand>& commands,
              std::string& Error) {
    bool inside = false;
    // The label of each number, -1 until it is found.
    auto label = [&as](std::string_view name) {
        // LabelAt grows exactly when LabelNumbers does, so one number indexes both. A jump ahead
        // of its label leaves -1 there for the label line to fill.
        bool added = false;
        const int number = as.LabelNumbers.Number(name, added);
        if (added) as.LabelAt.push_back(-1);
        return number;
    };
    // A command a line at most: one allocation for a program of millions.
    commands.reserve(static_cast<size_t>(std::max(0, program.Count() - from)));
    for (int i = from; i < program.Count(); ++i) {
        // For "a\r\nb" the first turn takes "a" and moves start to 3; the second takes "b" and
        // moves it to 6, past the size of 4, which ends the loop.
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
            // Compared before trimming, so the two leading spaces count. The goto leaves both
            // loops at once.
            if (line == "  end;") goto done;
            if (const size_t brace = line.find('{'); brace != std::string_view::npos) line = line.substr(0, brace);
            line = Trim(line);
            if (line.empty()) continue;
            if (line.back() == ':') {
                const std::string_view name = line.substr(0, line.size() - 1);
                const int number = label(name);
                int& at = as.LabelAt[static_cast<size_t>(number)];
                // The first of two labels alike is the one jumps reach.
                if (at < 0) at = static_cast<int>(commands.size());
                // A label after the last command gets commands.size(), an index one past the end,
                // and a jump to it ends a run.
                as.Labels.push_back({number, static_cast<int>(commands.size())});
                continue;
            }
            size_t gap = 0;
            while (gap < line.size() && line[gap] != ' ' && line[gap] != '\t') ++gap;
            // With npos the substr below takes the whole line as the mnemonic, as for "nop".
            if (gap == line.size()) gap = std::string_view::npos;
            const std::string_view rest = gap == std::string_view::npos ? std::string_view() : Trim(line.substr(gap));
            const TMnemonic* m = FindMnemonic(line.substr(0, gap));
            if (!m) return Error = "unknown command: " + std::string(line), false;
            TOperand a, b;
            bool ok = true;
            if (m->Operands == -1) {
                ok = !rest.empty();
                // Where stays None, and B holds -1 until the second pass sets the target.
                if (ok) a.Value = label(rest), b.Value = -1;
            } else if (m->Operands == 2) {
                const size_t comma = rest.find(',');
                // "mov eax, 5" gives A {Register, 0} and B {Number, 5}. Nothing after the comma
                // makes Operand return false.
                ok = comma != std::string_view::npos && as.Operand(Trim(rest.substr(0, comma)), a) &&
                     as.Operand(Trim(rest.substr(comma + 1)), b);
            } else if (m->Operands == 1) {
                ok = as.Operand(rest, a);
            } else {
                ok = rest.empty();
            }
            if (!ok) return Error = "unknown operands: " + std::string(line), false;
            commands.emplace_back(m->Op, a, b, i);
        }
    }
    // Reached when no line opens the block and also when an opened block has no end line.
    return Error = "no asm block", false;
done:
    for (TCommand& c : commands) {
        if (c.Op != TOp::Jnz && c.Op != TOp::Jmp) continue;
        const auto number = static_cast<size_t>(c.A().Value);
        c.SetTarget(as.LabelAt[number]);
        // Still -1 here means that a jump named the label but no line of the block placed it.
        if (c.Target() < 0) return Error = "unknown label: " + std::string(as.LabelNumbers.Names()[number]), false;
    }
    return true;
}

}  // namespace asmcode
