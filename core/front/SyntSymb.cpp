#include "front/SyntSymb.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "Cp1251.h"
#include "front/Trace.h"

namespace {
constexpr int kMaxHandle = 8;  // no rule is longer than 7 symbols
// A handle's symbols fit a byte each in 64 bits, none of them zero.
static_assert(kMaxHandle <= 8 && LexKindCount < 127 && RuleCount < 128);
// The same bounds fit a symbol's rule (7 bits) and number of children
// (4 bits) into its word.
static_assert(sizeof(TSymbol) == 8);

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
        text += s->SymbKind() == skNonterminal ? std::string_view(RuleName(s->Rule()))
                                               : std::string_view(LexKindText(s->Lexem()->Kind()));
    return text;
}
}  // namespace

const std::string& StartMarkerText() {
    static const std::string text = rtl::Utf8ToCp1251("Начало файла");
    return text;
}

std::string SymbolText(const TSymbol& symbol) {
    if (symbol.SymbKind() == skNonterminal) return RuleName(symbol.Rule());
    return LexemText(*symbol.Lexem());
}

TSymbStack::TSymbStack() {
    for (int top = 0; top < LexKindCount; ++top)
        for (int input = 0; input < LexKindCount; ++input)
            Matrix[top][input] = PrecedenceMatrix(static_cast<TLexKind>(top), static_cast<TLexKind>(input));
}
TSymbStack::~TSymbStack() = default;

void* TSymbStack::NewBlock(size_t size) {
    // Each next block there is (after ForgetNodes), when the handle fits it.
    const size_t next = InBlock + 1;
    if (next < Blocks.size() && size <= kBlockSize) {
        InBlock = next;
        BlockSize = kBlockSize;
        BlockUsed = size;
        return Blocks[InBlock].get();
    }
    BlockSize = size > kBlockSize ? size : kBlockSize;
    Blocks.push_back(std::unique_ptr<char[]>(new char[BlockSize]));
    InBlock = Blocks.size() - 1;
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

void TSymbStack::SwapArenas() {
    std::swap(Blocks, KeptBlocks);
    // Every block has at least kBlockSize bytes.
    for (const std::unique_ptr<char[]>& block : Blocks) std::memset(block.get(), 0, kBlockSize);
    ForgetNodes();
}

void TSymbStack::Clear() {
    Items.clear();
    Blocks.clear();
    KeptBlocks.clear();
    InBlock = BlockUsed = BlockSize = 0;
    StartMarker.reset();
}

TLexem* TSymbStack::TopTerminal() const {
    for (size_t i = Items.size(); i > 0; --i)
        if (Items[i - 1].SymbKind() == skTerminal) return Items[i - 1].Lexem();
    return nullptr;
}

void TSymbStack::PushLexem(TLexem& lexem) {
    TSymbol s;
    s.SetTerminal(&lexem);
    Items.push_back(s);
}

bool TSymbStack::ReduceHandle() {
    // Take symbols from the top: nonterminals freely, terminals while each
    // is joined by '=' to the terminal taken before it. On the way, the
    // rule's key is put together: a byte for each symbol, the lexeme kind
    // + 1 for a terminal or 128 + the rule for a nonterminal, the first
    // symbol of the handle in the highest byte.
    TSymbol* const bottom = Items.data();
    TSymbol* const top = bottom + Items.size();
    TSymbol* first = top;
    int lastKind = -1;
    uint64_t key = 0;
    for (int shift = 0; first > bottom && top - first < kMaxHandle; shift += 8) {
        const TSymbol& s = first[-1];
        uint64_t code;
        if (s.SymbKind() == skTerminal) {
            const TLexKind kind = s.Lexem()->Kind();
            if (lastKind >= 0 && Relation(kind, static_cast<TLexKind>(lastKind)) != '=') break;
            lastKind = kind;
            code = kind + 1u;
        } else {
            code = 128u + s.Rule();
        }
        key |= code << shift;
        --first;
    }
    const int count = static_cast<int>(top - first);
    if (count == 0) return false;

    // The rule found for a key is kept for the next handle with that key.
    int rule = KnownRule(key);
    if (rule < 0) {
        rule = MatchRule(HandleText(first, top));
        KeepRule(key, rule);
    }
    // Without a rule the taken symbols are dropped.
    if (rule == 0) {
        Items.resize(static_cast<size_t>(first - bottom));
        return false;
    }
    auto* children = static_cast<TSymbol*>(Allocate(sizeof(TSymbol) * count));
    for (int i = 0; i < count; ++i) children[i] = first[i];
    first->SetNonterminal(rule, count, children);
    Items.resize(static_cast<size_t>(first - bottom) + 1);
    return true;
}

namespace {

// The lexemes of a finished list, in order.
class TListCursor {
public:
    explicit TListCursor(TLexList& list) : List(list) {}
    TLexem* Next() { return Pos < List.Count() ? &List.GetLexem(Pos++) : nullptr; }
    int Read() const { return Pos; }

private:
    TLexList& List;
    int Pos = 0;
};

// A parse that nobody watches: the calls compile to nothing.
struct TNoParseTrace {
    static constexpr bool Enabled = false;
    void Step(const TParseStep&) {}
    void Shifted() {}
    void Reduced(int, const TSymbol&) {}
    void Stopped(const TLexem&) {}
    void Ended(const TSymbol*, const TLexem*) {}
};

struct TParseTrace {
    static constexpr bool Enabled = true;
    TParseTracer& To;
    void Step(const TParseStep& step) { To.Step(step); }
    void Shifted() { To.Shifted(); }
    void Reduced(int rule, const TSymbol& made) { To.Reduced(rule, made); }
    void Stopped(const TLexem& at) { To.Stopped(at); }
    void Ended(const TSymbol* root, const TLexem* errorAt) { To.Ended(root, errorAt); }
};

template <class TInput, class TTrace>
TParseResult Parse(TInput& source, TLexList& list, TSymbStack& stack, TTrace trace, TDepthWatch* watch) {
    struct TTellEnd {
        TDepthWatch* Watch;
        ~TTellEnd() {
            if (Watch) Watch->Ended();
        }
    } tellEnd{watch};
    stack.StartMarker.emplace(TLexem::CreateMarker(StartMarkerText(), 0, 0, 0));
    stack.PushLexem(*stack.StartMarker);

    auto errorAt = [&](TLexem& lexem, const TLexem* top, char relation) {
        trace.Ended(nullptr, &lexem);
        return TParseResult{nullptr, &lexem, top, relation};
    };
    int steps = 0;
    for (TLexem* next = source.Next(); next;) {
        TLexem& lexem = *next;
        const TLexem* topLexem = stack.TopTerminal();
        const TLexKind top = topLexem->Kind();
        const TLexKind input = lexem.Kind();
        if (top == MarkerKind && input == MarkerKind) break;
        const char matrix = stack.Relation(top, input);
        char relation = AdjustRelation(matrix, top, input, stack);
        if constexpr (TTrace::Enabled) trace.Step({++steps, &list, &stack, top, &lexem, matrix, relation});
        if (relation == '<' || relation == '=') {
            stack.PushLexem(lexem);
            trace.Shifted();
            next = source.Next();
        } else if (relation == '>') {
            if (!stack.ReduceHandle()) {
                trace.Stopped(lexem);
                return errorAt(lexem, topLexem, relation);
            }
            if constexpr (TTrace::Enabled) {
                const TSymbol& made = *stack.Symbol(stack.Count() - 1);
                trace.Reduced(made.Rule(), made);
            }
            // The lexeme read last is the input, not yet on the stack.
            if (watch && stack.Count() == watch->Depth) watch->Made(stack, list, source.Read() - 1, lexem);
        } else {
            trace.Stopped(lexem);
            return errorAt(lexem, topLexem, relation);
        }
    }
    if (stack.Count() == 2 && stack.Symbol(1)->SymbKind() == skNonterminal) {
        trace.Ended(stack.Symbol(1), nullptr);
        return {stack.Symbol(1), nullptr};
    }
    return errorAt(list.GetLexem(list.Count() - 1), stack.TopTerminal(), '>');
}

}  // namespace

TParseResult ParseLexemes(TLexList& list, TSymbStack& stack, TParseTracer* tracer, TDepthWatch* watch) {
    TListCursor input(list);
    if (tracer) return Parse(input, list, stack, TParseTrace{*tracer}, watch);
    return Parse(input, list, stack, TNoParseTrace{}, watch);
}

TParseResult ParseFollowing(TLexFollower& input, TLexList& list, TSymbStack& stack, TDepthWatch* watch) {
    return Parse(input, list, stack, TNoParseTrace{}, watch);
}
