#include "Triads.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "SysUtils.h"

bool ArgsEqual(const TTriadArg& x, const TTriadArg& y) {
    if (x.Kind != y.Kind) return false;
    return x.Kind == akIdent ? x.Var == y.Var : x.Value == y.Value;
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
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        text.clear();
        AppendTriadText(text, Items[i], i);
        lines.Add(text);
    }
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

void AppendArgText(std::string& out, const TTriadArg& arg) {
    switch (arg.Kind) {
    case akNumber: rtl::AppendInt(out, arg.Value); return;
    case akIdent: out += arg.Var->Name; return;
    case akTriad:
        out += '^';
        rtl::AppendInt(out, arg.Value + 1LL);
        return;
    }
}

namespace {
// Writes the operand's text into a buffer with room for it; false when a
// name is too long for that.
bool WriteArgText(char*& at, char* end, const TTriadArg& arg) {
    switch (arg.Kind) {
    case akNumber: at = std::to_chars(at, end, arg.Value).ptr; return true;
    case akIdent:
        // Room is left for the rest of the text: a number and the brackets.
        if (arg.Var->Name.size() + 16 > static_cast<size_t>(end - at)) return false;
        at = std::copy(arg.Var->Name.begin(), arg.Var->Name.end(), at);
        return true;
    case akTriad:
        *at++ = '^';
        at = std::to_chars(at, end, arg.Value + 1LL).ptr;
        return true;
    }
    return true;
}
}  // namespace

void AppendTriadText(std::string& out, const TTriad& triad, int index) {
    // Most triad texts are short: they are put together in one buffer and
    // appended at once, which costs far less than an append per piece.
    char text[128];
    char* at = text;
    char* end = text + sizeof text;
    at = std::to_chars(at, end, index + 1LL).ptr;
    *at++ = ':';
    *at++ = '\t';
    const std::string_view kind = TriadKindNames[triad.Kind];
    at = std::copy(kind.begin(), kind.end(), at);
    *at++ = ' ';
    *at++ = '(';
    bool fits = WriteArgText(at, end, triad.Args[0]);
    if (fits) {
        *at++ = ',';
        *at++ = ' ';
        fits = WriteArgText(at, end, triad.Args[1]);
    }
    if (fits) {
        *at++ = ')';
        out.append(text, at);
        return;
    }
    rtl::AppendInt(out, index + 1LL);
    out += ":\t";
    out += TriadKindNames[triad.Kind];
    out += " (";
    AppendArgText(out, triad.Args[0]);
    out += ", ";
    AppendArgText(out, triad.Args[1]);
    out += ')';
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
