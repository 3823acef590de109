// The names of one bucket of the identifier table in order, to find where
// a new name goes among them: sorted blocks of at most kBlock nodes, the
// blocks themselves in order. A std::map took a tree node of 64 bytes a
// name, for a million names most of the identifier table's memory; blocks
// of the nodes' indices in the table take 4 to 8 bytes a name. A place is
// two binary searches, and an insert moves at most a block's indices, and
// on a split the list of blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "names/TblElem.h"

class TNameOrder {
public:
    // The nodes next to a new name in order, either none at an end.
    struct TNeighbours {
        TVarInfo* Before = nullptr;
        TVarInfo* After = nullptr;
    };
    // Adds the node, whose name is not in yet and which has its index in
    // the table; gives the nodes it comes between.
    TNeighbours Add(TVarInfo* node);
    void Clear() { Blocks.clear(); }

private:
    static constexpr size_t kBlock = 512;
    using TBlock = std::vector<uint32_t>;
    struct TPlace {
        size_t Block;
        size_t At;  // the first node of the block after the name
    };
    TPlace PlaceOf(std::string_view name) const;

    // Never an empty block.
    std::vector<TBlock> Blocks;
};
