// Model of a page control and its tab sheets.
#pragma once

#include <functional>
#include <vector>

#include "Control.h"

namespace ui {

class TTabSheet : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::TabSheet; }
    std::string Caption;
};

class TPageControl : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::PageControl; }
    std::vector<TTabSheet*> Pages;  // in tab order; the form owns them
    int ActivePageIndex = 0;

    void AddPage(TTabSheet& sheet) {
        sheet.Parent = this;
        sheet.Align = TAlign::Client;
        Pages.push_back(&sheet);
    }
    void SetActivePageIndex(int index) {
        ActivePageIndex = index;
        Changed();
    }
    // The user turned to another page (ActivePageIndex is already set).
    std::function<void()> OnChange;
};

}  // namespace ui
