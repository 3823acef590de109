#include "LineList.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "ContextMenu.h"
#include "Cp1251.h"
#include "FileWriter.h"
#include "NotMade.h"
#include "ScreenText.h"
#include "Texts.h"

namespace qtui {

namespace {
// An entry that holds two commands keeps its CR LF as a line break.
QString Expand(const QString& line, int stop) {
    QString out;
    out.reserve(line.size() + 8);
    for (QChar c : line) {
        if (c == '\t') {
            do out += ' ';
            while (out.size() % stop != 0);
        } else if (c != QChar('\r')) {
            out += c;
        }
    }
    return out;
}

// The sign in the margin: a star for a jump target, a bar for the first
// line of a program.
QIcon MarginSign(uint8_t mark) {
    static const QIcon none = [] {
        QPixmap p(10, 10);
        p.fill(Qt::transparent);
        return QIcon(p);
    }();
    static const QIcon star = [] {
        QPixmap p(10, 10);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setPen(QColor(200, 90, 0));
        QFont f = painter.font();
        f.setPixelSize(12);
        f.setBold(true);
        painter.setFont(f);
        painter.drawText(QRect(0, 0, 10, 12), Qt::AlignCenter, "*");
        return QIcon(p);
    }();
    static const QIcon bar = [] {
        QPixmap p(10, 10);
        p.fill(QColor(40, 110, 200));
        return QIcon(p);
    }();
    if (mark & ui::lmProgramStart) return bar;
    if (mark & ui::lmJumpTarget) return star;
    return none;
}
}  // namespace

int TLineRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : View.LineCount();
}

QString TLineRows::RowText(int row) const { return Expand(FromBytes(View.Line(row)), View.TabStop); }

void TLineRows::Refresh() {
    beginResetModel();
    // The widest line in columns as the screen shows it: TABs to stops of
    // four, a UTF-8 character one column (its later bytes none).
    Widest = -1;
    size_t widest = 0;
    // Lines made as they are shown say which is widest: writing them all
    // would cost what making them on demand saves.
    if (const ui::TLineSource* source = View.Source()) {
        Widest = source->Widest();
        endResetModel();
        return;
    }
    for (int i = 0; i < View.Lines.Count(); ++i) {
        const std::string_view line = View.Lines[i];
        if (line.size() * static_cast<size_t>(View.TabStop) <= widest) continue;  // cannot be wider
        size_t columns = 0;
        for (const char c : line) {
            if (c == '\t') columns = (columns / View.TabStop + 1) * View.TabStop;
            else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\r') ++columns;
        }
        if (Widest < 0 || columns > widest) {
            Widest = i;
            widest = columns;
        }
    }
    endResetModel();
}

QVariant TLineRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= View.LineCount()) return {};
    const int row = index.row();
    const uint8_t mark = static_cast<size_t>(row) < View.LineMarks.size() ? View.LineMarks[static_cast<size_t>(row)] : 0;
    switch (role) {
    case Qt::DisplayRole: return RowText(row);
    case Qt::SizeHintRole:
        return RowWidth > 0 ? QVariant(QSize(RowWidth, RowHeight)) : QVariant();
    case Qt::ForegroundRole:
        if (!View.LineMade(row)) return NotMadeColor();
        return {};
    case Qt::DecorationRole:
        if (View.LineMarks.empty()) return {};
        return MarginSign(mark);
    case Qt::BackgroundRole: {
        if (std::binary_search(View.LinkedLines.begin(), View.LinkedLines.end(), row)) return QColor(255, 236, 150);
        switch (mark & ui::lmStateMask) {
        case pmFolded: return QColor(214, 230, 255);
        case pmRemoved: return QColor(255, 214, 214);
        case pmChanged: return QColor(218, 244, 214);
        case pmRenumbered: return QColor(238, 238, 238);
        default: return {};
        }
    }
    default: return {};
    }
}

TLineList::TLineList(ui::TTextView& view, QWidget* parent)
    : TRowList(parent), View(view), Model(new TLineRows(view, this)) {
    setModel(Model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(view.ScrollBars == ui::TScrollBars::None ? Qt::ScrollBarAlwaysOff
                                                                         : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(view.ScrollBars == ui::TScrollBars::None ? Qt::ScrollBarAlwaysOff
                                                                       : Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
    // Whatever scrolls the list, the user's wheel, keys or bar: the model hears the new top line.
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (Applying || !View.OnScrolled) return;
        const QModelIndex top = indexAt(QPoint(1, 1));
        if (!top.isValid() || top.row() == View.TopLine) return;
        View.TopLine = top.row();
        Applying = true;
        View.OnScrolled(top.row());
        Applying = false;
    });
}

void TLineList::ShowTopLine() {
    if (View.TopLine < 0 || View.TopLine >= Model->rowCount()) return;
    Applying = true;
    scrollTo(Model->index(View.TopLine), PositionAtTop);
    Applying = false;
}

void TLineList::ShowLines() {
    Model->Refresh();
    const int widest = Model->WidestRow();
    // A fixed-pitch font: the widest line in characters is the widest.
    const int margin = View.LineMarks.empty() ? 0 : 16;
    Model->RowWidth = widest < 0 ? 0 : fontMetrics().horizontalAdvance(Model->RowText(widest)) + margin + 12;
    if (widest >= 0 && View.Source()) {
        // The widest of lines made on demand is the widest in bytes: a TAB
        // of another line may take a few columns more.
        const std::string line = View.Line(widest);
        const auto tabs = static_cast<int>(std::count(line.begin(), line.end(), '\t'));
        Model->RowWidth += tabs * (View.TabStop - 1) * fontMetrics().horizontalAdvance(QLatin1Char(' '));
    }
    Model->RowHeight = std::max(fontMetrics().height(), margin);
    updateGeometries();  // the rows' new width
    ShowLinks();
}

void TLineList::ShowLinks() {
    Applying = true;
    if (View.CurrentLine >= 0 && View.CurrentLine < Model->rowCount()) {
        const QModelIndex at = Model->index(View.CurrentLine);
        setCurrentIndex(at);
        // A line on the screen stays where it is (the one just clicked
        // among them: a jump would put another row under the pointer);
        // another comes to the top. A hidden list is laid out only when it
        // shows (see showEvent).
        const QRect row = visualRect(at);
        if (isVisible() && (row.top() < 0 || row.bottom() > viewport()->height())) scrollTo(at, PositionAtTop);
    }
    // The rows are drawn from the model, so drawing again shows the new
    // links and marks; telling the view that every row changed would cost
    // a walk over a million rows at each step.
    viewport()->update();
    Applying = false;
}

void TLineList::showEvent(QShowEvent* event) {
    TRowList::showEvent(event);
    Applying = true;
    if (currentIndex().isValid()) scrollTo(currentIndex(), PositionAtTop);
    Applying = false;
}

void TLineList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    TRowList::currentChanged(current, previous);
    // Only the user's choice: Qt also moves the current row on its own.
    if (Applying || !current.isValid() || !UserInput) return;
    Applying = true;
    View.ClickLine(current.row());
    Applying = false;
}

void TLineList::mousePressEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && (event->modifiers() & Qt::ControlModifier) && event->button() == Qt::LeftButton &&
        View.OnFollow) {
        View.OnFollow(at.row());
        return;
    }
    UserInput = true;
    TRowList::mousePressEvent(event);
    UserInput = false;
}

void TLineList::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        CopySelection();
        return;
    }
    if (event->key() == Qt::Key_F12 && currentIndex().isValid() && View.OnFollow) {
        View.OnFollow(currentIndex().row());
        return;
    }
    UserInput = true;
    TRowList::keyPressEvent(event);
    UserInput = false;
}

QString TLineList::SelectedText() const {
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList lines;
    if (rows.isEmpty())
        for (int i = 0; i < Model->rowCount(); ++i) lines << FromBytes(View.Line(i));
    for (const QModelIndex& row : rows) lines << FromBytes(View.Line(row.row()));
    return lines.join('\n') + '\n';
}

void TLineList::CopySelection() const { QApplication::clipboard()->setText(SelectedText()); }

void TLineList::SaveAs() { SaveLines(0, true); }

void TLineList::SaveLines(int first, bool askEncoding) {
    const QString win = QStringLiteral("Windows-1251, CR LF (*.txt *.asm)");
    const QString utf8 = QStringLiteral("UTF-8 (*.txt *.asm)");
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (askEncoding) dialog.setNameFilters({win, utf8, QStringLiteral("All files (*)")});
    else dialog.setNameFilters({win, QStringLiteral("All files (*)")});
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const std::string file = ToBytes(dialog.selectedFiles().first());
    rtl::TStringList lines;
    const bool toUtf8 = dialog.selectedNameFilter() == utf8;
    for (int i = first; i < View.LineCount(); ++i)
        lines.Add(toUtf8 ? FromBytes(View.Line(i)).toUtf8().toStdString()
                         : rtl::Utf8ToCp1251(FromBytes(View.Line(i)).toUtf8().toStdString()));
    try {
        lines.SaveToFile(file);
    } catch (const rtl::EFileError& e) {
        QMessageBox::critical(this, QApplication::applicationDisplayName(), FromWin(e.what()));
    }
}

void TLineList::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    AddCopyEntries(menu, this, [this] { CopySelection(); }, [this] { selectAll(); });
    menu.addAction(FromWin(UiText(TText::QtSaveText)), this, [this] { SaveAs(); });
    // A view of programs: the last one alone, as the compiler writes it.
    int last = -1;
    for (size_t i = 0; i < View.LineMarks.size(); ++i)
        if (View.LineMarks[i] & ui::lmProgramStart) last = static_cast<int>(i);
    if (last >= 0)
        menu.addAction(FromWin(UiText(TText::QtSaveLastProgram)), this,
                       [this, last] { SaveLines(last, false); });
    menu.exec(event->globalPos());
}

QString TLineList::Text() const {
    QStringList lines;
    for (int i = 0; i < Model->rowCount(); ++i) lines << Model->index(i).data().toString();
    return lines.join('\n');
}

}  // namespace qtui
