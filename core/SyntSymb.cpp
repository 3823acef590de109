#include "SyntSymb.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "Cp1251.h"

namespace {
constexpr size_t kBlockSize = 1 << 16;
constexpr int kMaxHandle = 8;  // no rule is longer than 7 symbols
// A handle's symbols fit a byte each in 64 bits, none of them zero.
static_assert(kMaxHandle <= 8 && LexKindCount < 127 && RuleCount < 128);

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
// The handle's symbols as the rules spell them, one after the other.
std::string HandleText(const TSymbol* first, const TSymbol* last) {
    std::string text;
    for (const TSymbol* s = first; s != last; ++s)
        text += s->SymbKind == skNonterminal ? std::string_view(RuleName(s->Rule))
                                             : std::string_view(LexKindText(s->Lexem->Kind));
    return text;
}
}  // namespace

std::string SymbolText(const TSymbol& symbol) {
    if (symbol.SymbKind == skNonterminal) return RuleName(symbol.Rule);
    return LexemText(*symbol.Lexem);
}

TSymbStack::TSymbStack() = default;
TSymbStack::~TSymbStack() = default;

void* TSymbStack::NewBlock(size_t size) {
    BlockSize = size > kBlockSize ? size : kBlockSize;
    Blocks.push_back(std::unique_ptr<char[]>(new char[BlockSize]));
    BlockUsed = size;
    return Blocks.back().get();
}

int TSymbStack::KnownRule(uint64_t key) const {
    if (Handles.empty()) return -1;
    const size_t mask = Handles.size() - 1;
    for (size_t at = SlotOf(key, mask);; at = (at + 1) & mask) {
        if (Handles[at].first == key) return Handles[at].second;
        if (Handles[at].first == 0) return -1;
    }
}

void TSymbStack::KeepRule(uint64_t key, int rule) {
    if (2 * (HandleCount + 1) > Handles.size()) {
        std::vector<std::pair<uint64_t, int>> old(std::max<size_t>(64, 2 * Handles.size()));
        old.swap(Handles);
        for (const auto& entry : old)
            if (entry.first != 0) PlaceRule(entry);
    }
    PlaceRule({key, rule});
    ++HandleCount;
}

void TSymbStack::PlaceRule(const std::pair<uint64_t, int>& entry) {
    const size_t mask = Handles.size() - 1;
    size_t at = SlotOf(entry.first, mask);
    while (Handles[at].first != 0) at = (at + 1) & mask;
    Handles[at] = entry;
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

    // The rule depends only on the kinds of the handle's terminals and the
    // rules of its nonterminals: a byte each, the lexeme kind + 1 or 128 +
    // the rule. The rule found for one such number is kept for the next.
    uint64_t key = 0;
    for (size_t i = first; i < top; ++i) {
        const TSymbol& s = Items[i];
        key = key << 8 | (s.SymbKind == skNonterminal ? 128u + s.Rule : s.Lexem->Kind + 1u);
    }
    int rule = KnownRule(key);
    if (rule < 0) {
        rule = MatchRule(HandleText(Items.data() + first, Items.data() + top));
        KeepRule(key, rule);
    }
    // Without a rule the taken symbols are dropped.
    if (rule == 0) {
        Items.resize(first);
        return false;
    }
    auto* children = static_cast<TSymbol*>(Allocate(sizeof(TSymbol) * count));
    for (int i = 0; i < count; ++i) children[i] = Items[first + i];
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
    for (auto next = list.begin(); next != list.end();) {
        TLexem& lexem = *next;
        const TLexKind top = stack.TopTerminal()->Kind;
        const TLexKind input = lexem.Kind;
        if (top == MarkerKind && input == MarkerKind) break;
        char relation = AdjustRelation(PrecedenceMatrix(top, input), top, input, stack);
        if (relation == '<' || relation == '=') {
            stack.PushLexem(lexem);
            ++next;
        } else if (relation == '>') {
            if (!stack.ReduceHandle()) return errorAt(lexem);
        } else {
            return errorAt(lexem);
        }
    }
    if (stack.Count() == 2 && stack.Symbol(1)->SymbKind == skNonterminal) return stack.Symbol(1);
    return errorAt(list.GetLexem(list.Count() - 1));
}
