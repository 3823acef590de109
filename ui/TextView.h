// Model of a read-only multi-line text view: its lines, its selection and
// whether it has the input focus. Offsets count every line end as two
// characters, as the view itself counts them.
#pragma once

#include <functional>
#include <string>

#include "Control.h"
#include "StringList.h"

namespace ui {

enum class TScrollBars : uint8_t { None, Vertical, Both };

class TTextView : public TControl {
public:
    TScrollBars ScrollBars = TScrollBars::Vertical;
    bool WordWrap = false;
    bool ReadOnly = true;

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
    std::string Text() const { return Lines.Text(); }
    long long TextLength() const { return Lines.TextLength(); }
    // Selects length characters from start; the caret ends at the end of it.
    void Select(int start, int length);
    void SetFocus() {
        Focused = true;
        Changed();
    }
};

}  // namespace ui
