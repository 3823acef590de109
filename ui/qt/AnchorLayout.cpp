#include "AnchorLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace qtui {

void TAnchorLayout::AddPane(QSplitter* splitter, int at, int width) {
    std::vector<int>& widths = SplitterWidths[splitter];
    widths.resize(static_cast<size_t>(at) + 1, 0);
    widths[static_cast<size_t>(at)] = width;
}

// Places the children of a container: aligned ones fill its sides and the
// rest of it; the others keep their distances to the sides they are
// anchored to.
void TAnchorLayout::Layout(QWidget* container, const TWidgetOf& widgetOf) {
    TContainer& c = Containers[container];
    QRect client = container->contentsRect();
    if (auto* group = qobject_cast<QGroupBox*>(container)) {
        // Inside the frame, below the title, wherever the style draws them.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        client = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, group);
        client = client.adjusted(2, 2, -2, -2);
    }
    const int dw = container->width() - c.Design.width();
    const int dh = container->height() - c.Design.height();
    QRect rest = client;
    // Controls at the bottom first: the others share what is above them.
    for (ui::TControl* child : c.Children) {
        QWidget* w = widgetOf(*child);
        if (!w || child->Align != ui::TAlign::Bottom || w->isHidden()) continue;
        w->setGeometry(rest.left(), rest.bottom() + 1 - child->Bounds.Height, rest.width(),
                                child->Bounds.Height);
        rest.setBottom(rest.bottom() - child->Bounds.Height);
    }
    for (ui::TControl* child : c.Children) {
        QWidget* w = widgetOf(*child);
        if (!w) continue;
        const ui::TBounds& b = child->Bounds;
        switch (child->Align) {
        case ui::TAlign::Client:
            w->setGeometry(rest);
            if (auto* splitter = qobject_cast<QSplitter*>(w); splitter && SplitterWidths.count(splitter)) {
                // The design widths, once the splitter is wide enough for
                // them (a page not yet shown may be laid out smaller first).
                const std::vector<int> widths = SplitterWidths[splitter];
                int sides = 0;
                for (int width : widths) sides += width;
                const int handles = splitter->handleWidth() * (static_cast<int>(widths.size()) - 1);
                if (rest.width() < sides + handles + 20) break;
                SplitterWidths.erase(splitter);
                QList<int> sizes;
                for (int width : widths) sizes << (width > 0 ? width : std::max(rest.width() - sides - handles, 20));
                splitter->setSizes(sizes);
            }
            break;
        case ui::TAlign::Left:
            w->setGeometry(rest.left(), rest.top(), b.Width, rest.height());
            rest.setLeft(rest.left() + b.Width);
            break;
        case ui::TAlign::Right:
            w->setGeometry(rest.right() + 1 - b.Width, rest.top(), b.Width, rest.height());
            rest.setRight(rest.right() - b.Width);
            break;
        case ui::TAlign::Top:
            w->setGeometry(rest.left(), rest.top(), rest.width(), b.Height);
            rest.setTop(rest.top() + b.Height);
            break;
        case ui::TAlign::Bottom: break;
        case ui::TAlign::None: {
            int left = b.Left, top = b.Top, width = b.Width, height = b.Height;
            const bool l = child->Anchors & ui::akLeft, r = child->Anchors & ui::akRight;
            const bool t = child->Anchors & ui::akTop, bo = child->Anchors & ui::akBottom;
            if (l && r) width += dw;
            else if (r) left += dw;
            if (t && bo) height += dh;
            else if (bo) top += dh;
            // The screen's font may be wider than the one the layout was
            // made for: a check box never cuts its caption.
            if (qobject_cast<QCheckBox*>(w)) width = std::max(width, w->sizeHint().width());
            w->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
            break;
        }
        }
    }
}

}  // namespace qtui
