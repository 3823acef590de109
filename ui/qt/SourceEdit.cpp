/*
 * Paints a numbered margin beside a plain text editor and lays the caret and error marks over the
 * text. The margin is a child widget that hands its painting back to the editor, and it sits in
 * space kept free by the viewport margins. MarkError stores the error, and three places then show
 * it: Relight underlines it, PaintMargin reddens its line number and paintEvent writes the note.
 */
#include "SourceEdit.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

namespace qtui {

namespace {

// Forwards to the editor because the block geometry needed for painting is protected in
// QPlainTextEdit.
class TMargin : public QWidget {
public:
    explicit TMargin(TSourceEdit* edit) : QWidget(edit), Edit(edit) {}
    QSize sizeHint() const override { return {Edit->MarginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { Edit->PaintMargin(event); }

private:
    TSourceEdit* Edit;
};

}  // namespace

TSourceEdit::TSourceEdit(QWidget* parent) : QPlainTextEdit(parent), Margin(new TMargin(this)) {
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(MarginWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        // A nonzero dy means the text scrolled, so the margin's pixels move along with it;
        // otherwise only the strip level with the changed text is repainted.
        if (dy) Margin->scroll(0, dy);
        else Margin->update(0, rect.y(), Margin->width(), rect.height());
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { Relight(); });
    setViewportMargins(MarginWidth(), 0, 0, 0);
    Relight();
}

int TSourceEdit::MarginWidth() const {
    int digits = 1;
    for (int lines = std::max(1, blockCount()); lines >= 10; lines /= 10) ++digits;
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void TSourceEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect client = contentsRect();
    Margin->setGeometry(QRect(client.left(), client.top(), MarginWidth(), client.height()));
}

void TSourceEdit::PaintMargin(QPaintEvent* event) {
    QPainter painter(Margin);
    painter.fillRect(event->rect(), palette().window());
    const int caretLine = textCursor().blockNumber();
    QTextBlock block = firstVisibleBlock();
    // Block geometry is in document coordinates; contentOffset turns it into the viewport's, which
    // the margin shares vertically. From here each block's top is the bottom of the one before.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top()) {
            // The error's red wins over the caret's colour when both are on one line. A negative
            // ErrorStart means there is no error.
            const bool error = ErrorStart >= 0 && block.contains(ErrorStart);
            painter.setPen(error ? QColor(200, 0, 0) : block.blockNumber() == caretLine ? palette().text().color()
                                                                                        : palette().mid().color());
            painter.drawText(0, top, Margin->width() - 4, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
    }
}

void TSourceEdit::MarkError(int start, int length, const QString& note) {
    // Marking the same error again costs no repaint.
    if (start == ErrorStart && length == ErrorLength && note == ErrorNote) return;
    ErrorStart = start;
    ErrorLength = length;
    ErrorNote = note;
    Relight();
    Margin->update();
    // The note lies beyond the end of the text, outside what the extra selections cover, so the
    // view is repainted as a whole.
    viewport()->update();
}

// The text, then the error's note after the end of its line, in red on a
// pale band, where it covers nothing of the source.
void TSourceEdit::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    if (ErrorStart < 0 || ErrorNote.isEmpty()) return;
    const QTextBlock block = document()->findBlock(ErrorStart);
    // The start may lie past the end of the text, and a block without laid-out lines has no place
    // to put the note.
    if (!block.isValid() || !block.isVisible() || !block.layout() || block.layout()->lineCount() == 0) return;
    const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
    const QTextLine last = block.layout()->lineAt(block.layout()->lineCount() - 1);
    QFont font = this->font();
    font.setItalic(true);
    const QFontMetrics metrics(font);
    // The band starts three spaces after the text and is 8 pixels wider than the note, 4 on either
    // side. Taking the last layout line puts it on the bottom row of a wrapped line.
    const QRectF band(box.left() + last.naturalTextWidth() + 3 * metrics.horizontalAdvance(QLatin1Char(' ')),
                      box.top() + last.y(), metrics.horizontalAdvance(ErrorNote) + 8, last.height());
    if (!band.intersects(event->rect())) return;
    QPainter painter(viewport());
    painter.setFont(font);
    painter.fillRect(band, QColor(255, 235, 235));
    painter.setPen(QColor(190, 0, 0));
    painter.drawText(band.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, ErrorNote);
}

// The caret's line lit across the view, and the error underlined.
void TSourceEdit::Relight() {
    QList<QTextEdit::ExtraSelection> marks;
    QTextEdit::ExtraSelection line;
    line.format.setBackground(QColor(255, 252, 220));
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    line.cursor = textCursor();
    // A full-width mark needs a cursor without a selection; the copy is collapsed, and the user's
    // own selection stays.
    line.cursor.clearSelection();
    marks << line;
    if (ErrorStart >= 0) {
        QTextEdit::ExtraSelection error;
        error.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        error.format.setUnderlineColor(QColor(200, 0, 0));
        error.format.setBackground(QColor(255, 225, 225));
        error.cursor = QTextCursor(document());
        // characterCount includes the closing paragraph separator, so the last valid position is
        // one less: in "abc" the count is 4 and a start of 9 is held at 3. A length of 0 is
        // widened to one character to leave something to underline.
        error.cursor.setPosition(std::min(ErrorStart, document()->characterCount() - 1));
        error.cursor.setPosition(std::min(ErrorStart + std::max(ErrorLength, 1), document()->characterCount() - 1),
                                 QTextCursor::KeepAnchor);
        marks << error;
    }
    // This replaces the whole set of marks, which is why both are built again on each call.
    setExtraSelections(marks);
    Margin->update();
}

}  // namespace qtui
