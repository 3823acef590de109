// The source view's editor: a plain text with the line numbers in a
// margin, the caret's line lit, and marks laid over the text (the error's
// place, underlined in red).
#pragma once

#include <QPlainTextEdit>

namespace qtui {

class TSourceEdit : public QPlainTextEdit {
public:
    explicit TSourceEdit(QWidget* parent);
    // The characters from start (a screen position) to mark as the error,
    // or none for a negative start; the note says why, beside its line.
    void MarkError(int start, int length, const QString& note = {});
    int MarginWidth() const;
    void PaintMargin(QPaintEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Relight();
    QWidget* Margin;
    int ErrorStart = -1, ErrorLength = 0;
    QString ErrorNote;
};

}  // namespace qtui
