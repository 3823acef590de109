#include "show/SideBySide.h"

#include <string>

namespace {

// Each row of the stage's list: the generated triad it came from.
std::vector<int> Origins(const TCompilation& c, TStage stage) {
    const int built = c.Built.Count();
    std::vector<int> fromBuilt(static_cast<size_t>(built));
    for (int i = 0; i < built; ++i) fromBuilt[static_cast<size_t>(i)] = i;
    if (stage == TStage::Triads) return fromBuilt;
    // Where each generated triad went: through folding, then the removal.
    const auto follow = [&](const std::vector<int32_t>& moves, int count) {
        std::vector<int> rows(static_cast<size_t>(count), -1);
        for (int i = 0; i < built; ++i) {
            int& at = fromBuilt[static_cast<size_t>(i)];
            at = at < 0 || moves.empty() ? at : at < static_cast<int>(moves.size()) ? moves[static_cast<size_t>(at)] : -1;
            if (at >= 0 && at < count && rows[static_cast<size_t>(at)] < 0) rows[static_cast<size_t>(at)] = i;
        }
        return rows;
    };
    std::vector<int> rows = follow(c.FoldMoves, c.Folded.Count());
    if (stage == TStage::Fold) return rows;
    return follow(c.SameMoves, c.Triads.Count());
}

const TTriadList& ListOf(const TCompilation& c, TStage stage) {
    return stage == TStage::Triads ? c.Built : stage == TStage::Fold ? c.Folded : c.Triads;
}

// What a row computes: its kind and operands, a triad operand as the
// generated triad it names.
std::string Meaning(const TTriadList& list, int row, const std::vector<int>& origins) {
    const TTriad& t = list.Triad(row);
    std::string text = std::to_string(static_cast<int>(t.Kind));
    for (int i = 1; i <= 2; ++i) {
        const TTriadArg& arg = t.Arg(i);
        if (arg.Kind == akTriad) {
            const int at = arg.Value >= 0 && arg.Value < static_cast<int>(origins.size()) ? origins[static_cast<size_t>(arg.Value)] : -1;
            text += " ^" + std::to_string(at >= 0 ? at : -1 - arg.Value);
        } else {
            text += (arg.Kind == akIdent ? " v" : " #") + std::to_string(arg.Value);
        }
    }
    return text;
}

}  // namespace

std::vector<TSideRow> MatchTriadRows(const TCompilation& a, const TCompilation& b, TStage stage) {
    const std::vector<int> left = Origins(a, stage), right = Origins(b, stage);
    const TTriadList &leftList = ListOf(a, stage), &rightList = ListOf(b, stage);
    std::vector<TSideRow> rows;
    // Both in the order of their origins: merged as two sorted runs. A row
    // whose origin is unknown stands where it is.
    const size_t lefts = left.size(), rights = right.size();
    size_t i = 0, j = 0;
    while (i < lefts || j < rights) {
        TSideRow row;
        if (i < lefts && j < rights && left[i] >= 0 && left[i] == right[j]) {
            row = {static_cast<int>(i++), static_cast<int>(j++), false};
            row.Differs = Meaning(leftList, row.Left, left) != Meaning(rightList, row.Right, right);
        } else if (j >= rights || (i < lefts && (left[i] < 0 || (right[j] >= 0 && left[i] < right[j])))) {
            row = {static_cast<int>(i++), -1, true};
        } else {
            row = {-1, static_cast<int>(j++), true};
        }
        rows.push_back(row);
    }
    return rows;
}
