// A picture (ui::TPictureView) drawn: its DOT laid out by Graphviz
// (GraphLayout.h) and shown as the SVG Graphviz draws, scrolled by
// dragging, zoomed with Ctrl and the wheel (a large one starts smaller); the node the model selects
// framed, a click on a node handed to the model, and the context menu
// saves the drawing as SVG or PNG.
#pragma once

#include <QGraphicsView>

#include "Form.h"
#include "GraphLayout.h"
#include "PictureView.h"

class QGraphicsRectItem;
class QSvgRenderer;

namespace qtui {

class TPictureWidget : public QGraphicsView {
public:
    TPictureWidget(ui::TForm& form, ui::TPictureView& picture, QWidget* parent);
    // Lays the model's graph out again when it changed; frames its
    // selected node.
    void ShowModel();
    const TLaidGraph& Laid() const { return Graph; }
    // The drawing as PNG, twice the SVG's size.
    QImage Image() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ui::TForm& Form;
    ui::TPictureView& Picture;
    uint64_t Shown = ~uint64_t{0};
    TLaidGraph Graph;
    QSvgRenderer* Renderer = nullptr;
    QGraphicsRectItem* Frame = nullptr;
};

}  // namespace qtui
