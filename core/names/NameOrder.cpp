/*
 * Keeps names sorted as node indices in blocks and tells which nodes a new name falls between. Add
 * lets PlaceOf search the blocks by their first names and then the chosen block, reads the
 * neighbours there, and splits a full block before inserting. Names are read through TIdentNodes,
 * so the indices held must stay valid there.
 */
#include "names/NameOrder.h"

#include <algorithm>

#include "names/FncTree.h"

namespace {

TVarInfo* Node(uint32_t index) { return TIdentNodes::Of(static_cast<int32_t>(index)); }
bool Precedes(uint32_t node, std::string_view name) { return CompareNames(Node(node)->Name, name) < 0; }

}  // namespace

TNameOrder::TPlace TNameOrder::PlaceOf(std::string_view name) const {
    // The last block whose first name comes before the name; the first
    // block when none does.
    const auto after = std::partition_point(Blocks.begin(), Blocks.end(),
                                            [name](const TBlock& block) { return Precedes(block.front(), name); });
    const size_t block = after == Blocks.begin() ? 0 : static_cast<size_t>(after - Blocks.begin()) - 1;
    // Needs at least one block, which Add ensures by handling the empty order itself.
    const TBlock& nodes = Blocks[block];
    const auto at = std::partition_point(nodes.begin(), nodes.end(),
                                         [name](uint32_t node) { return Precedes(node, name); });
    return {block, static_cast<size_t>(at - nodes.begin())};
}

TNameOrder::TNeighbours TNameOrder::Add(TVarInfo* node) {
    const auto index = static_cast<uint32_t>(node->Index);
    if (Blocks.empty()) {
        Blocks.emplace_back(1, index);
        return {};
    }
    TPlace place = PlaceOf(node->Name);
    TNeighbours around;
    {
        const TBlock& nodes = Blocks[place.Block];
        // Only the first block may have no name before this one.
        if (place.At > 0) around.Before = Node(nodes[place.At - 1]);
        // Past the block's end the successor is the next block's first node, which PlaceOf found
        // not to precede the name.
        if (place.At < nodes.size()) around.After = Node(nodes[place.At]);
        else if (place.Block + 1 < Blocks.size()) around.After = Node(Blocks[place.Block + 1].front());
    }
    if (Blocks[place.Block].size() == kBlock) {
        // The upper half becomes a block of its own, after this one.
        TBlock& full = Blocks[place.Block];
        TBlock upper(full.begin() + kBlock / 2, full.end());
        full.resize(kBlock / 2);
        Blocks.insert(Blocks.begin() + static_cast<std::ptrdiff_t>(place.Block) + 1, std::move(upper));
        // Place 300 of 512 becomes 44 in the upper block; place 256 stays, appending to the lower
        // one.
        if (place.At > kBlock / 2) {
            ++place.Block;
            place.At -= kBlock / 2;
        }
    }
    // Fetched anew, since inserting a block can move the others in memory.
    TBlock& nodes = Blocks[place.Block];
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(place.At), index);
    return around;
}
