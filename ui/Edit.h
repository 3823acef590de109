// Model of a one-line edit.
#pragma once

#include "Control.h"

namespace ui {

class TEdit : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::Edit; }
    std::string Text;  // Windows-1251
    // The form's change handler: runs whenever the text changes, by the
    // user or by a handler.
    std::function<void()> OnChange;
    // The user pressed Enter in the edit.
    std::function<void()> OnEnter;
    void PressEnter() {
        if (OnEnter) OnEnter();
    }

    void SetText(std::string text) {
        if (text == Text) return;
        Text = std::move(text);
        Changed();
        if (OnChange) OnChange();
    }
};

}  // namespace ui
