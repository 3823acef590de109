// A read-only text view drawn as a list of its lines: the rows on the
// screen are made when they are drawn, so a listing of a million lines
// shows at once. TABs are expanded to the view's stops (four columns
// unless it says otherwise). Rows are as wide as the widest line, so the list scrolls sideways; the lines a link
// points at stand out, each line's mark (what a pass did to its triad) is
// its background, and a jump target or a program's first line has a sign
// in the margin. Rows can be selected and copied (Ctrl+A, Ctrl+C) and the
// whole text saved from the context menu.
#pragma once

#include <QAbstractListModel>

#include "RowList.h"
#include "TextView.h"

namespace qtui {

class TLineRows : public QAbstractListModel {
public:
    explicit TLineRows(ui::TTextView& view, QObject* parent = nullptr)
        : QAbstractListModel(parent), View(view) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Takes the lines anew, and measures the widest.
    void Refresh();
    // The text of a row as the screen shows it.
    QString RowText(int row) const;
    int WidestRow() const { return Widest; }
    int RowWidth = 0;   // pixels of the widest row, set by the list
    int RowHeight = 0;  // pixels of a row in the list's font (it zooms)

private:
    ui::TTextView& View;
    int Widest = -1;
};

class TLineList : public TRowList {
public:
    TLineList(ui::TTextView& view, QWidget* parent);
    TLineRows* Rows() const { return Model; }
    // The whole text, lines joined by "\n", as the screen shows it.
    QString Text() const;
    // Shows the model's lines, or its links, after they changed.
    void ShowLines();
    void ShowLinks();
    // Puts the model's TopLine at the top.
    void ShowTopLine();
    // The selected rows as text, or every row when none is selected.
    QString SelectedText() const;
    void CopySelection() const;
    // Saves every line: Windows-1251 with CR LF, or UTF-8.
    void SaveAs();
    // Saves the lines from first on, Windows-1251 only when not asked.
    void SaveLines(int first, bool askEncoding);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ui::TTextView& View;
    TLineRows* Model;
    bool Applying = false;   // the view follows the model: no event goes back
    bool UserInput = false;  // a click or a key of the user is being handled
};

}  // namespace qtui
