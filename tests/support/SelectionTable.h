// The table of clicks (tests/selection/cases.txt) as a stages form answers
// it: each case clicked on the form's own controls, in order, and what the
// controls then show read back in the lines `--select` prints.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "show/StageSelection.h"
#include "StagesForm.h"

struct TSelectionCase {
    std::string Click, Source;  // Source: UTF-8, lines ended by "\n"
    std::vector<std::string> Answer;
};

// The cases of one program, in the table's order.
inline std::vector<TSelectionCase> ReadSelectionCases(const std::string& program) {
    std::ifstream in(SELECTION_CASES);
    std::vector<TSelectionCase> cases;
    std::string line;
    enum { None, Source, Answer } part = None;
    while (std::getline(in, line)) {
        if (line.starts_with("== ")) {
            const size_t blank = line.find(' ', 3);
            part = line.substr(3, blank - 3) == program ? Source : None;
            if (part == Source) cases.push_back({line.substr(blank + 1), "", {}});
        } else if (part == Source && line == "--") {
            part = Answer;
        } else if (part == Source && !line.starts_with("#")) {
            cases.back().Source += line + "\n";
        } else if (part == Answer && !line.empty()) {
            cases.back().Answer.push_back(line);
        }
    }
    return cases;
}

// The tree view's nodes in pre-order, the order the dumps list the tree.
inline std::vector<int> TreeViewPreOrder(const ui::TTreeView& tree) {
    std::vector<int> order, pending(tree.TopLevel().rbegin(), tree.TopLevel().rend());
    while (!pending.empty()) {
        const int node = pending.back();
        pending.pop_back();
        order.push_back(node);
        const std::span<const int> children = tree.Node(node).Children;
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return order;
}

// Clicks the row on the form's controls; commands is the commands view
// (none for a language without one), whose program starts at commandsFrom.
// Returns what the controls show, as `--select` prints it.
inline std::vector<std::string> ClickOnForm(ui::TStagesForm& form, const std::string& note, TClick click,
                                            ui::TTextView* commands, int commandsFrom,
                                            const std::function<void(std::function<void()>)>& handle) {
    const std::vector<int> preOrder = TreeViewPreOrder(form.TreeSynt);
    ui::TTextView* panes[] = {&form.ListTriadAll, &form.ListTriadConst, &form.ListTriadSame};
    handle([&] {
        switch (click.View) {
        case svLexemes: form.GridLex.ClickRow(click.Row + form.GridLex.FixedRows); break;
        case svTree:
            form.TreeSynt.Click(static_cast<size_t>(click.Row) < preOrder.size() ? preOrder[click.Row] : -1);
            break;
        case svTriads:
        case svFold:
        case svSame: panes[click.View - svTriads]->ClickLine(click.Row); break;
        case svAsm: commands->ClickLine(click.Row + commandsFrom); break;
        case svCount: break;
        }
    });

    TSelection s;
    if (form.GridLex.SelectedRow >= form.GridLex.FixedRows)
        for (int row = form.GridLex.SelectedRow; row <= form.GridLex.SelectedLast; ++row)
            s.Rows[svLexemes].push_back(row - form.GridLex.FixedRows);
    for (size_t i = 0; i < preOrder.size(); ++i)
        if (preOrder[i] == form.TreeSynt.Selected) s.Rows[svTree] = {static_cast<int>(i)};
    for (int pass = 0; pass < 3; ++pass) s.Rows[svTriads + pass] = panes[pass]->LinkedLines;
    if (commands)
        for (const int line : commands->LinkedLines) s.Rows[svAsm].push_back(line - commandsFrom);
    if (form.ListIdents.SelLength > 0) s.Span = {form.ListIdents.SelStart, form.ListIdents.SelLength};
    s.Note = note;
    std::vector<std::string> lines;
    const std::string text = rtl::Cp1251ToUtf8(SelectionLines(s, commands != nullptr));
    for (size_t from = 0; from < text.size();) {
        const size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}
