#include "AsmCommands.h"

#include <algorithm>

namespace asmcode {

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

}  // namespace

// The commands of the program's asm block, labels resolved; false with
// Error set for a line that is no command of the subset.
bool Assemble(const rtl::TStringList& program, int from, TAssembler& as, std::vector<TCommand>& commands,
              std::string& Error) {
    std::unordered_map<std::string_view, int> labels;
    bool inside = false;
    // A command a line at most: one allocation for a program of millions.
    commands.reserve(static_cast<size_t>(std::max(0, program.Count() - from)));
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
                as.Labels.emplace_back(line.substr(0, line.size() - 1), static_cast<int>(commands.size()));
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


}  // namespace asmcode
