// The widgets of a form's control models: one binder per kind of control.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "Form.h"
#include "ScreenText.h"

namespace qtui {

// What a binder may use: the form whose handlers the widgets call, and the
// screen texts of the source views, kept for the window's life.
struct TBindContext {
    ui::TForm& Form;
    std::vector<std::unique_ptr<TScreenLines>>& Screens;
    TScreenLines* NewScreen();
};

// The widget of the control inside parent, bound to the control; none for
// a control that has no widget of its own (a form, a splitter).
QWidget* Bind(TBindContext& context, ui::TControl& control, QWidget* parent);

}  // namespace qtui
