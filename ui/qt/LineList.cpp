#include "LineList.h"

#include <QFontDatabase>

#include "ScreenText.h"

namespace qtui {

namespace {
// An entry that holds two commands keeps its CR LF as a line break.
QString Expand(const QString& line) {
    QString out;
    out.reserve(line.size() + 8);
    for (QChar c : line) {
        if (c == '\t') {
            do out += ' ';
            while (out.size() % 4 != 0);
        } else if (c != QChar('\r')) {
            out += c;
        }
    }
    return out;
}
}  // namespace

int TLineRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : View.Lines.Count();
}

QVariant TLineRows::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= View.Lines.Count()) return {};
    return Expand(FromBytes(View.Lines[index.row()]));
}

TLineList::TLineList(ui::TTextView& view, QWidget* parent)
    : QListView(parent), Model(new TLineRows(view, this)) {
    setModel(Model);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(view.ScrollBars == ui::TScrollBars::None ? Qt::ScrollBarAlwaysOff
                                                                       : Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
}

QString TLineList::Text() const {
    QStringList lines;
    for (int i = 0; i < Model->rowCount(); ++i) lines << Model->index(i).data().toString();
    return lines.join('\n');
}

}  // namespace qtui
