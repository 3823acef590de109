// Draws a form's control models as real widgets (one binder per kind of
// control, Binders.h), lays them out as the form placed them
// (AnchorLayout.h) and feeds the user's events back to the form's
// handlers. Nothing of the form's logic lives here: a handler changes
// models, and the models tell this window what to redraw.
#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "AnchorLayout.h"
#include "AppServices.h"
#include "Form.h"

namespace qtui {

class TScreenLines;

class TQtWindow : public QWidget {
public:
    // designClient: the client size the form's layout was made for.
    TQtWindow(ui::TForm& form, QSize designClient);
    ~TQtWindow() override;

    QWidget* WidgetOf(const ui::TControl& control) const;

protected:
    // After a handler changed the form.
    virtual void FormChanged() {}
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    ui::TForm& Form;

private:
    void Build();
    QWidget* Create(ui::TControl& control, QWidget* parent);
    void SetTabOrder();
    QWidget* ContainerOf(const ui::TControl& control);

    std::map<const ui::TControl*, QWidget*> Widgets;
    TAnchorLayout Layout;
    std::vector<std::unique_ptr<TScreenLines>> Screens;
    std::vector<std::unique_ptr<ui::TControl>> Hosts;
};

}  // namespace qtui
