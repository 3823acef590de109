#include "triads/Triads.h"

#include <algorithm>
#include <string_view>

#include "SysUtils.h"

static_assert(sizeof(TTriadArg) == 5 && sizeof(TTriad) == 16);

bool ArgsEqual(const TTriadArg& x, const TTriadArg& y) {
    if (x.Kind != y.Kind) return false;
    return x.Kind == akIdent ? x.VarIndex == y.VarIndex : x.Value == y.Value;
}

bool TTriad::IsEqual(const TTriad& other) const {
    return Kind == other.Kind && ArgsEqual(Args[0], other.Args[0]) &&
           ArgsEqual(Args[1], other.Args[1]);
}

void TTriadList::DeleteTriad(int index) {
    if (index < Count() - 1 && Items[index].IsJumpTarget) Items[index + 1].IsJumpTarget = true;
    Items.Erase(static_cast<size_t>(index));
}

void TTriadList::PrintTriads(rtl::TStringList& lines) const {
    lines.Clear();
    lines.Reserve(Items.size(), 24 * Items.size());
    for (int i = 0; i < Count(); ++i)
        lines.AddWritten(TriadTextBound(Items[i]), [&](char* at) { return WriteTriadText(at, Items[i], i); });
}

void TTriadList::DeleteTriadsOfKind(TTriadKind kind) {
    // One pass computes how many removed triads precede each index; a second
    // compacts the list. This gives what removing the triads one by one from
    // the end gives: a removed triad's flag reaches the next survivor.
    const int n = Count();
    std::vector<int32_t> removedBefore(n);
    int32_t removed = 0;
    for (int j = 0; j < n; ++j) {
        removedBefore[j] = removed;
        if (Items[j].Kind == kind) ++removed;
    }
    if (removed == 0) return;

    int kept = 0;
    bool flag = false;
    for (int j = 0; j < n; ++j) {
        TTriad& t = Items[j];
        if (t.Kind == kind) {
            flag = flag || t.IsJumpTarget;
            continue;
        }
        for (TTriadArg& arg : t.Args)
            if (arg.Kind == akTriad && arg.Value >= 0 && arg.Value < n)
                arg.Value -= removedBefore[arg.Value];
        t.IsJumpTarget = t.IsJumpTarget || flag;
        flag = false;
        Items[kept++] = t;
    }
    Items.resize(static_cast<size_t>(kept));
}

namespace {

// The kinds' names with their lengths, measured once.
struct TKindNames {
    std::string_view Of[TriadKindCount];
    TKindNames() {
        for (int k = 0; k < TriadKindCount; ++k) Of[k] = TriadKinds[k].Name;
    }
};
const TKindNames KindNames;

// The most characters an operand's text can take.
size_t ArgTextBound(const TTriadArg& arg) {
    return arg.Kind == akIdent ? arg.Var()->Name.size() : 1 + rtl::IntCharsRoom;
}

char* WriteArgText(char* at, const TTriadArg& arg) {
    switch (arg.Kind) {
    case akNumber: return rtl::IntToChars(at, arg.Value);
    case akIdent: return std::copy(arg.Var()->Name.begin(), arg.Var()->Name.end(), at);
    case akTriad:
        *at++ = '^';
        return rtl::IntToChars(at, arg.Value + 1LL);
    }
    return at;
}

// Makes room in out for at most bound more characters, has write fill them
// from the pointer it gets and return the end, and keeps what it wrote:
// one append, where a string append per piece costs far more.
template <class TWrite>
void AppendBounded(std::string& out, size_t bound, TWrite write) {
    const size_t start = out.size();
    out.resize(start + bound);
    const char* end = write(out.data() + start);
    out.resize(static_cast<size_t>(end - out.data()));
}

}  // namespace

void AppendArgText(std::string& out, const TTriadArg& arg) {
    AppendBounded(out, ArgTextBound(arg), [&](char* at) { return WriteArgText(at, arg); });
}

size_t TriadTextBound(const TTriad& triad) {
    return rtl::IntCharsRoom + 2 + KindNames.Of[triad.Kind].size() + 2 + ArgTextBound(triad.Args[0]) + 2 +
           ArgTextBound(triad.Args[1]) + 1;
}

char* WriteTriadText(char* at, const TTriad& triad, int index) {
    const std::string_view kind = KindNames.Of[triad.Kind];
    at = rtl::IntToChars(at, index + 1LL);
    *at++ = ':';
    *at++ = '\t';
    at = std::copy(kind.begin(), kind.end(), at);
    *at++ = ' ';
    *at++ = '(';
    at = WriteArgText(at, triad.Args[0]);
    *at++ = ',';
    *at++ = ' ';
    at = WriteArgText(at, triad.Args[1]);
    *at++ = ')';
    return at;
}

void AppendTriadText(std::string& out, const TTriad& triad, int index) {
    AppendBounded(out, TriadTextBound(triad), [&](char* at) { return WriteTriadText(at, triad, index); });
}

std::string ArgText(const TTriadArg& arg) {
    std::string text;
    AppendArgText(text, arg);
    return text;
}

std::string TriadText(const TTriad& triad, int index) {
    std::string text;
    AppendTriadText(text, triad, index);
    return text;
}
