// Model of a read-only multi-line text view: its lines, its selection and
// whether it has the input focus. Offsets count every line end as two
// characters, as the view itself counts them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Control.h"
#include "common/PassMark.h"
#include "StringList.h"

namespace ui {

enum class TScrollBars : uint8_t { None, Vertical, Both };

// What a line of a listing is marked with, beside its text: what the passes
// did to its triad (a TPassMark in the low bits) and flags.
enum TLineMark : uint8_t {
    lmStateMask = 7,
    lmJumpTarget = 8,
    lmProgramStart = 16,  // the first line of an output program
};

// Lines made when they are shown, for a view of millions of lines (the
// traces), which kept as text would cost many times what they are made
// from: how many, each line (Windows-1251), and the row of the widest.
class TLineSource {
public:
    virtual ~TLineSource() = default;
    virtual int Count() const = 0;
    virtual std::string Line(int row) const = 0;
    virtual int Widest() const = 0;  // -1 when there are none
};

class TTextView : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::TextView; }
    TScrollBars ScrollBars = TScrollBars::Vertical;
    bool WordWrap = false;
    bool ReadOnly = true;
    int TabStop = 4;  // a TAB shown as blanks up to the next multiple

    rtl::TStringList Lines;
    uint64_t Version = 0;  // grows whenever the lines change
    int SelStart = 0;
    int SelLength = 0;
    bool Focused = false;

    // Replaces the text with the file's bytes; throws std::runtime_error
    // and keeps the old text when the file cannot be read.
    void LoadFromFile(const std::string& fileName);
    void Clear();
    void AddLines(const rtl::TStringList& lines);
    void SetLines(rtl::TStringList lines);
    // Shows the source's lines instead of Lines, which stays empty, until
    // the view is cleared or given lines again.
    void SetSource(std::shared_ptr<const TLineSource> source);
    const TLineSource* Source() const { return Made.get(); }
    // The lines shown, from Lines or the source.
    int LineCount() const { return Made ? Made->Count() : Lines.Count(); }
    std::string Line(int row) const { return Made ? Made->Line(row) : std::string(Lines[row]); }
    std::string Text() const { return Lines.Text(); }
    long long TextLength() const { return Lines.TextLength(); }
    // Selects length characters from start; the caret ends at the end of it.
    void Select(int start, int length);

    // Links: the line a link points at (shown and scrolled to, -1 for
    // none) and the lines related to it, in order; marks by line.
    int CurrentLine = -1;
    std::vector<int> LinkedLines;
    std::vector<uint8_t> LineMarks;
    uint64_t LinkVersion = 0;  // grows whenever the links or marks change
    void ShowLinks(int current, std::vector<int> linked);
    // While a step is shown, the lines made so far; the rest are drawn as
    // not made yet. -1: every line is made.
    int MadeLines = -1;
    bool LineMade(int line) const { return MadeLines < 0 || line < MadeLines; }
    void SetMarks(std::vector<uint8_t> marks);
    // The user chose a line, or put the caret at an offset (the source), or
    // asked to follow what the line refers to (F12, Ctrl+click).
    std::function<void(int line)> OnLineClick;
    std::function<void(int line)> OnFollow;
    // The user scrolled so that line is the top one; and the view asked to
    // scroll to show line at its top (another view scrolled with it).
    std::function<void(int line)> OnScrolled;
    int TopLine = -1;
    uint64_t ScrollVersion = 0;
    void ScrollTo(int line) {
        TopLine = line;
        ++ScrollVersion;
        Changed();
    }
    std::function<void(int offset)> OnCaretClick;
    // An editable view: the user changed the text to lines (the face shows
    // them already); and the place marked as an error in the text (offset
    // -1: none).
    std::function<void()> OnEdit;
    void Edit(rtl::TStringList lines) {
        Lines = std::move(lines);
        ++Version;
        if (OnEdit) OnEdit();
    }
    // note: why, in words, shown beside the error's line (Windows-1251).
    long long ErrorStart = -1;
    int ErrorLength = 0;
    std::string ErrorNote;
    void MarkError(long long start, int length, std::string note = {}) {
        ErrorStart = start;
        ErrorLength = length;
        ErrorNote = start < 0 ? std::string() : std::move(note);
        ++LinkVersion;
        Changed();
    }
    void ClickLine(int line) {
        if (OnLineClick) OnLineClick(line);
    }
    void ClickAt(int offset) {
        if (OnCaretClick) OnCaretClick(offset);
    }
    void SetFocus() {
        Focused = true;
        Changed();
    }

private:
    std::shared_ptr<const TLineSource> Made;
};

}  // namespace ui
