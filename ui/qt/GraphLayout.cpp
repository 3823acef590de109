#include "GraphLayout.h"

#include <graphviz/gvc.h>


namespace qtui {

TLaidGraph LayOutGraph(const QByteArray& dot) {
    TLaidGraph laid;
    // One context for the program, never freed: Graphviz's text plugin
    // keeps the last font it measured past the context that loaded it, so
    // a second context would read freed memory.
    static GVC_t* const context = gvContext();
    GVC_t* const gvc = context;
    if (!gvc) return laid;
    Agraph_t* graph = agmemread(dot.constData());
    if (!graph) return laid;
    if (gvLayout(gvc, graph, "dot") == 0) {
        char* data = nullptr;
        unsigned int length = 0;
        if (gvRenderData(gvc, graph, "svg", &data, &length) == 0 && data) {
            laid.Svg = QByteArray(data, static_cast<qsizetype>(length));
            gvFreeRenderData(data);
        }
        // The SVG puts the layout's origin at its bottom left, 4 points in.
        const boxf bb = GD_bb(graph);
        for (Agnode_t* n = agfstnode(graph); n; n = agnxtnode(graph, n)) {
            const pointf at = ND_coord(n);
            const double w = ND_width(n) * 72, h = ND_height(n) * 72;
            laid.Nodes.push_back({QString::fromUtf8(agnameof(n)),
                                  QRectF(at.x - w / 2 + 4, bb.UR.y - at.y - h / 2 + 4, w, h)});
        }
        gvFreeLayout(gvc, graph);
    }
    agclose(graph);
    return laid;
}

}  // namespace qtui
