// Models of a push button, a check box, a group box, a label and a splitter.
#pragma once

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
};

// A bar between two aligned controls that the user drags to share space.
class TSplitter : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::Splitter; }
};

}  // namespace ui
