// A graph in the Graphviz DOT language laid out by Graphviz's own library
// (its dot layout): the drawing as SVG and where each node stands in it,
// for the pictures page to draw and to find the node under a click.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <vector>

namespace qtui {

struct TLaidGraph {
    QByteArray Svg;  // empty when the text could not be laid out
    struct TNode {
        QString Name;
        QRectF Box;  // in the SVG's units (points)
    };
    std::vector<TNode> Nodes;
};

TLaidGraph LayOutGraph(const QByteArray& dot);

}  // namespace qtui
