// The common part of every control model: name, place in its parent,
// anchors, hint and whether it is enabled. A front end draws the models
// and hears of changes through OnChanged; handlers change the models only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ui {

// Sides that follow the parent when it is resized.
enum TAnchors : uint8_t {
    akLeft = 1,
    akTop = 2,
    akRight = 4,
    akBottom = 8,
    akAll = akLeft | akTop | akRight | akBottom,
};

// A control that fills a side of its parent, or the rest of it.
enum class TAlign : uint8_t { None, Left, Right, Client, Bottom, Top };

struct TBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// What a control is, so that a front end draws each kind its own way.
enum class TControlKind : uint8_t {
    Plain,  // a control of no kind of its own: an empty area
    Form,
    PageControl,
    TabSheet,
    GroupBox,
    Label,
    Edit,
    Button,
    CheckBox,
    Splitter,
    TextView,
    StringGrid,
    TreeView,
    TrackBar,
    Timer,  // shows nothing
    Picture,
};
constexpr int ControlKindCount = 16;

class TControl {
public:
    virtual ~TControl() = default;
    virtual TControlKind Kind() const { return TControlKind::Plain; }

    std::string Name;
    TControl* Parent = nullptr;
    TBounds Bounds;
    uint8_t Anchors = akLeft | akTop;
    TAlign Align = TAlign::None;
    std::string Hint;  // Windows-1251
    bool ShowHint = false;
    bool Enabled = true;
    int TabOrder = 0;

    // Called after a handler changed what the control shows.
    std::function<void()> OnChanged;
    void Changed() {
        if (OnChanged) OnChanged();
    }

    void Place(TControl* parent, TBounds bounds, uint8_t anchors = akLeft | akTop) {
        Parent = parent;
        Bounds = bounds;
        Anchors = anchors;
    }
    void SetEnabled(bool enabled) {
        Enabled = enabled;
        Changed();
    }
};

}  // namespace ui
