/*
 * Measures the memory a block of rows holds and makes blocks of empty rows.
 */
#include "RowBlock.h"

std::size_t RowBlock::ByteSize() const
{
    std::size_t bytes = rows.capacity() * sizeof(GridRow) +
                        lineOwners.capacity() * sizeof(std::shared_ptr<const void>);
    for (const GridRow& row : rows)
        bytes += row.HeldBytes();
    return bytes;
}

RowBlock RowBlock::Empty(int count)
{
    RowBlock block;
    // A negative count gives no rows instead of a huge unsigned size.
    block.rows.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    return block;
}
