// Models of a push button, a check box, a group box, a label and a splitter.
#pragma once

#include <string>
#include <vector>

#include "Control.h"

namespace ui {

class TButton : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::Button; }
    std::string Caption;  // "&" marks the accelerator letter
    std::function<void()> OnClick;

    // A click on a disabled button does nothing.
    void Click() {
        if (Enabled && OnClick) OnClick();
    }

    // A button that opens a menu instead: its items (Windows-1251), the
    // one ticked (none when negative), and what choosing one does.
    std::vector<std::string> MenuItems;
    int MenuTicked = -1;
    // Whether it opens a menu while it has no items yet (its items come
    // later).
    bool OpensMenu = false;
    std::function<void(int item)> OnChoose;
    void Choose(int item) {
        if (Enabled && OnChoose && item >= 0 && item < static_cast<int>(MenuItems.size())) OnChoose(item);
    }
};

class TCheckBox : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::CheckBox; }
    std::string Caption;
    bool Checked = false;
    void SetChecked(bool checked) {
        Checked = checked;
        Changed();
    }
    // What the user's click does, after the box is ticked or cleared; a
    // box without it is read when needed.
    std::function<void()> OnClick;
    void Click() {
        if (!Enabled) return;
        SetChecked(!Checked);
        if (OnClick) OnClick();
    }
};

class TGroupBox : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::GroupBox; }
    std::string Caption;
};

// A line of text beside another control.
class TLabel : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::Label; }
    std::string Caption;
    // A label of one line keeps to it: what does not fit is cut, and the
    // whole text is its hint.
    bool OneLine = false;
};

// A bar between two aligned controls that the user drags to share space.
class TSplitter : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::Splitter; }
};

}  // namespace ui
