/*
 * Draws a graph as one SVG item in a graphics scene, with a single rectangle over it to mark the
 * selected node. ShowModel is the entry point after a model change: it compares versions, rebuilds
 * the scene from the DOT text if they differ, then places the frame in either case. Mouse clicks
 * are matched against the same node boxes and passed to the model through the form. Saving takes
 * the stored SVG text, or paints the renderer into an image, so a PNG has neither the frame nor
 * the current zoom.
 */
#include "PictureWidget.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QWheelEvent>
#include <algorithm>
#include <stdexcept>

#include "ContextMenu.h"
#include "ScreenText.h"
#include "SysUtils.h"

namespace qtui {

TPictureWidget::TPictureWidget(ui::TForm& form, ui::TPictureView& picture, QWidget* parent)
    : QGraphicsView(parent), Form(form), Picture(picture) {
    // The view does not own a scene set on it, so the scene is made its child to be deleted with
    // it.
    setScene(new QGraphicsScene(this));
    setDragMode(QGraphicsView::ScrollHandDrag);
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(Qt::white);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TPictureWidget::ShowModel() {
    // Shown starts with every bit set, so the first call with an ordinary version number lays the
    // graph out. Later calls with the same version only move the frame, keeping the user's zoom.
    if (Shown != Picture.Version) {
        Shown = Picture.Version;
        // Clearing deletes the frame and the SVG item, so Frame must be reset here. The item goes
        // before the renderer it shares.
        scene()->clear();
        Frame = nullptr;
        delete Renderer;
        Renderer = nullptr;
        Graph = Picture.Dot.empty() ? TLaidGraph{} : LayOutGraph(QByteArray::fromStdString(Picture.Dot));
        if (!Graph.Svg.isEmpty()) {
            Renderer = new QSvgRenderer(Graph.Svg, this);
            auto* drawing = new QGraphicsSvgItem;
            drawing->setSharedRenderer(Renderer);
            scene()->addItem(drawing);
            scene()->setSceneRect(drawing->boundingRect());
            Frame = scene()->addRect({}, QPen(QColor(0x35, 0x84, 0xe4), 3));
            Frame->setBrush(QColor(0x35, 0x84, 0xe4, 40));
            Frame->setZValue(1);
            Frame->hide();
            // A large drawing starts smaller, as far as it stays legible.
            resetTransform();
            const QSizeF size = drawing->boundingRect().size(), room = viewport()->size();
            // The tighter direction decides: a 1600 by 900 drawing in an 800 by 600 viewport gives
            // min(0.5, 0.67) = 0.5. One 4000 wide would give 0.2 and is held at 0.4, leaving the
            // rest to scrolling.
            const double fit = std::min(room.width() / size.width(), room.height() / size.height());
            if (fit < 1) scale(std::max(fit, 0.4), std::max(fit, 0.4));
        } else {
            scene()->setSceneRect({});
        }
    }
    // No frame means nothing was laid out, so there is no node to mark.
    if (!Frame) return;
    const QString selected = QString::fromStdString(Picture.Selected);
    Frame->hide();
    for (const TLaidGraph::TNode& node : Graph.Nodes)
        if (node.Name == selected) {
            Frame->setRect(node.Box.adjusted(-3, -3, 3, 3));
            Frame->show();
            ensureVisible(Frame, 40, 40);
        }
}

void TPictureWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPointF at = mapToScene(event->position().toPoint());
        for (const TLaidGraph::TNode& node : Graph.Nodes)
            if (node.Box.contains(at)) {
                // The name is copied out because handling the click may lead to ShowModel, which
                // replaces Graph and its nodes. Returning before the base class also keeps a click
                // on a node from starting a drag.
                const std::string name = node.Name.toStdString();
                Form.Handle([&] { Picture.ClickNode(name); });
                return;
            }
    }
    QGraphicsView::mousePressEvent(event);
}

void TPictureWidget::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // The two factors are inverses, 1.25 * 0.8 = 1, so a step in and a step out restore the
        // size. A step that would leave the range is ignored: at 7, zooming in would give 8.75.
        const double factor = event->angleDelta().y() > 0 ? 1.25 : 0.8;
        const double scale = transform().m11() * factor;
        if (scale > 0.05 && scale < 8) this->scale(factor, factor);
        return;
    }
    QGraphicsView::wheelEvent(event);
}

QImage TPictureWidget::Image() const {
    QImage image((scene()->sceneRect().size() * 2).toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (Renderer) Renderer->render(&painter);
    return image;
}

namespace {

// Written whole or not at all.
void SaveBytes(const std::string& file, const QByteArray& bytes) {
    QSaveFile out(QString::fromStdString(file));
    // Until commit succeeds the target file keeps its old content; a failed open, a short write or
    // a failed commit all end in the same exception.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw std::runtime_error(rtl::Format(UiText(TText::WindowSaveError), {file}));
}

}  // namespace

void TPictureWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (Graph.Svg.isEmpty()) return;
    QMenu menu(this);
    const QString name = QString::fromStdString(Picture.SaveName);
    AddSaveEntry(
        menu, this, TText::PictureSaveSvg, QStringLiteral("SVG (*.svg)"),
        [this](const std::string& file) { Form.Handle([&] { SaveBytes(file, Graph.Svg); }); }, name + ".svg");
    AddSaveEntry(menu, this, TText::PictureSavePng, QStringLiteral("PNG (*.png)"), [this](const std::string& file) {
        Form.Handle([&] {
            // The PNG is encoded in memory first, so it goes through the same all-or-nothing write
            // as the SVG.
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            Image().save(&buffer, "PNG");
            SaveBytes(file, png);
        });
    }, name + ".png");
    menu.exec(event->globalPos());
}

}  // namespace qtui
