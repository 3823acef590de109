#include "SyntSymb.h"

#include <cassert>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "Cp1251.h"

namespace {
constexpr size_t kBlockSize = 1 << 16;
constexpr int kMaxHandle = 8;  // no rule is longer than 7 symbols

// The rule whose string equals a handle text, the lowest number first, as
// a search from rule 1 upwards would find it; 0 for none.
int MatchRule(std::string_view handle) {
    static const std::unordered_map<std::string_view, int> rules = [] {
        std::unordered_map<std::string_view, int> map;
        for (int rule = 1; rule <= RuleCount; ++rule) map.emplace(RuleTable(rule), rule);
        return map;
    }();
    auto it = rules.find(handle);
    return it == rules.end() ? 0 : it->second;
}
}  // namespace

std::string SymbolText(const TSymbol& symbol) {
    if (symbol.SymbKind == skNonterminal) return RuleName(symbol.Rule);
    return LexemText(*symbol.Lexem);
}

TSymbStack::TSymbStack() = default;
TSymbStack::~TSymbStack() = default;

void* TSymbStack::Allocate(size_t size) {
    size = (size + alignof(TSymbol) - 1) & ~(alignof(TSymbol) - 1);
    if (Blocks.empty() || BlockUsed + size > BlockSize) {
        BlockSize = size > kBlockSize ? size : kBlockSize;
        Blocks.push_back(std::unique_ptr<char[]>(new char[BlockSize]));
        BlockUsed = 0;
    }
    void* p = Blocks.back().get() + BlockUsed;
    BlockUsed += size;
    return p;
}

void TSymbStack::Clear() {
    Items.clear();
    Blocks.clear();
    BlockUsed = BlockSize = 0;
    StartMarker.reset();
}

TLexem* TSymbStack::TopTerminal() const {
    for (auto it = Items.rbegin(); it != Items.rend(); ++it)
        if (it->SymbKind == skTerminal) return it->Lexem;
    return nullptr;
}

void TSymbStack::PushLexem(TLexem& lexem) {
    TSymbol& s = Items.emplace_back();
    s.Lexem = &lexem;
}

bool TSymbStack::ReduceHandle() {
    // Take symbols from the top: nonterminals freely, terminals while each
    // is joined by '=' to the terminal taken before it.
    const size_t top = Items.size();
    size_t first = top;
    const TLexem* lastTerminal = nullptr;
    while (first > 0 && top - first < kMaxHandle) {
        const TSymbol& s = Items[first - 1];
        if (s.SymbKind == skTerminal) {
            if (lastTerminal && PrecedenceMatrix(s.Lexem->Kind, lastTerminal->Kind) != '=') break;
            lastTerminal = s.Lexem;
        }
        --first;
    }
    const int count = static_cast<int>(top - first);
    if (count == 0) return false;

    char handle[kMaxHandle * 8];
    size_t length = 0;
    for (size_t i = first; i < top; ++i) {
        const TSymbol& s = Items[i];
        std::string_view text = s.SymbKind == skNonterminal
                                    ? std::string_view(RuleName(s.Rule))
                                    : std::string_view(LexKindText(s.Lexem->Kind));
        std::memcpy(handle + length, text.data(), text.size());
        length += text.size();
    }
    const int rule = MatchRule(std::string_view(handle, length));
    // Without a rule the taken symbols are dropped.
    if (rule == 0) {
        Items.resize(first);
        return false;
    }
    auto* children = static_cast<TSymbol*>(Allocate(sizeof(TSymbol) * count));
    std::copy(Items.begin() + first, Items.end(), children);
    Items.resize(first);
    TSymbol& s = Items.emplace_back();
    s.SymbKind = skNonterminal;
    s.Rule = rule;
    s.Count = static_cast<uint8_t>(count);
    s.Children = children;
    return true;
}

TSymbol* ParseLexemes(TLexList& list, TSymbStack& stack) {
    static const std::string startText = rtl::Utf8ToCp1251("Начало файла");
    stack.StartMarker.emplace(TLexem::CreateMarker(startText, 0, 0, 0));
    stack.PushLexem(*stack.StartMarker);

    auto errorAt = [](TLexem& lexem) {
        TSymbol* s = new TSymbol;
        s->Lexem = &lexem;
        return s;
    };
    int i = 0;
    while (i < list.Count()) {
        TLexem& lexem = list.GetLexem(i);
        const TLexKind top = stack.TopTerminal()->Kind;
        const TLexKind input = lexem.Kind;
        if (top == MarkerKind && input == MarkerKind) break;
        char relation = AdjustRelation(PrecedenceMatrix(top, input), top, input, stack);
        if (relation == '<' || relation == '=') {
            stack.PushLexem(lexem);
            ++i;
        } else if (relation == '>') {
            if (!stack.ReduceHandle()) return errorAt(lexem);
        } else {
            return errorAt(lexem);
        }
    }
    if (stack.Count() == 2 && stack.Symbol(1)->SymbKind == skNonterminal) return stack.Symbol(1);
    return errorAt(list.GetLexem(list.Count() - 1));
}
