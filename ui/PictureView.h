// Model of a picture: a graph in the Graphviz DOT language (UTF-8) that
// the face lays out and draws, zoomed and scrolled, and saves as SVG or
// PNG. The model holds the text, the node the links select (by its name
// in the text) and the user's click on a node; what a node means is the
// business of whoever fills the picture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Control.h"

namespace ui {

class TPictureView : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::Picture; }

    std::string Dot;       // nothing drawn while empty
    std::string Selected;  // a node's name, or empty
    uint64_t Version = 0;  // of Dot
    // The file name a save offers, without its extension.
    std::string SaveName = "picture";

    void SetDot(std::string dot) {
        Dot = std::move(dot);
        Selected.clear();
        ++Version;
        Changed();
    }
    void Select(std::string node) {
        Selected = std::move(node);
        Changed();
    }
    std::function<void(const std::string& node)> OnNodeClick;
    void ClickNode(const std::string& node) {
        if (OnNodeClick) OnNodeClick(node);
    }
};

}  // namespace ui
