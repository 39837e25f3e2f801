#pragma once

#include "parameters/block_type.h"

#include <cstdint>

namespace flow {

// What parameter transfers, parameter files and the download need of the selected sensor type:
// its identity for the file header, its parameter block and its boot loader address. The front
// end fills it from the type table.
struct TransferType {
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::int32_t subTy = 0;
    std::int32_t fw = 0;
    BlockType block;
    std::int32_t acb = 0;
};

} // namespace flow
