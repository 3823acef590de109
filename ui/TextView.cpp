/*
 * Changes the text view's lines, links and selection and reports each change through Changed. The
 * text comes either from Lines or from a line source, so replacing one drops the other. Version
 * counts changes of text and LinkVersion those of links and marks.
 */
#include "TextView.h"

namespace ui {

void TTextView::LoadFromFile(const std::string& fileName) {
    // Read into a list of its own, so a failed read leaves the view untouched.
    rtl::TStringList loaded;
    loaded.LoadFromFile(fileName);
    SetLines(std::move(loaded));
}

void TTextView::Clear() {
    Lines.Clear();
    Made.reset();
    ++Version;
    SelStart = SelLength = 0;
    Changed();
}

void TTextView::AddLines(const rtl::TStringList& lines) {
    Lines.AddStrings(lines);
    ++Version;
    Changed();
}

void TTextView::SetLines(rtl::TStringList lines) {
    Lines = std::move(lines);
    Made.reset();
    ++Version;
    SelStart = SelLength = 0;
    Changed();
}

void TTextView::SetSource(std::shared_ptr<const TLineSource> source) {
    Lines.Clear();
    Made = std::move(source);
    ++Version;
    // Old offsets mean nothing in the new text.
    SelStart = SelLength = 0;
    Changed();
}

void TTextView::ShowLinks(int current, std::vector<int> linked) {
    CurrentLine = current;
    LinkedLines = std::move(linked);
    ++LinkVersion;
    Changed();
}

void TTextView::SetMarks(std::vector<uint8_t> marks) {
    LineMarks = std::move(marks);
    ++LinkVersion;
    Changed();
}

void TTextView::Select(int start, int length) {
    SelStart = start;
    SelLength = length;
    Changed();
}

}  // namespace ui
