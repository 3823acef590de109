// The layout of a form's controls as the form gives them: a control
// aligned to a side of its container fills that side (bottom first), one
// aligned to the client fills the rest, and the others keep their
// distances to the sides they are anchored to as the container grows from
// the size its layout was made for. Aligned controls beside splitters
// share one horizontal splitter, whose panes start at their design widths.
#pragma once

#include <QSize>
#include <QSplitter>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "Control.h"

namespace qtui {

class TAnchorLayout {
public:
    using TWidgetOf = std::function<QWidget*(const ui::TControl&)>;

    // A container and the client size its layout was made for.
    void SetDesign(QWidget* container, QSize design) { Containers[container].Design = design; }
    void AddChild(QWidget* container, ui::TControl* child) { Containers[container].Children.push_back(child); }
    // Pane at of the splitter starts at width (0: it takes what is left).
    void AddPane(QSplitter* splitter, int at, int width);
    bool IsContainer(QWidget* widget) const { return Containers.count(widget) != 0; }
    // Places the children of the container.
    void Layout(QWidget* container, const TWidgetOf& widgetOf);

private:
    struct TContainer {
        QSize Design;
        std::vector<ui::TControl*> Children;
    };
    std::map<QWidget*, TContainer> Containers;
    // The design widths of each splitter's panes (0 for the middle), until
    // the splitter is first laid out.
    std::map<QWidget*, std::vector<int>> SplitterWidths;
};

}  // namespace qtui
