/*
 * Streams a device through one 1 MiB buffer, or compares two devices through a pair of them,
 * taking a block that comes back less than full as the end of the data.
 */
#include "BlockCopy.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr qint64 BlockSize = qint64{1} << 20;

// Reads until the buffer is full or the device ends; -1 when a read fails.
qint64 ReadFully(QIODevice& device, char* buffer, qint64 size)
{
    qint64 filled = 0;
    while (filled < size) {
        // A read may give fewer bytes than asked before the device ends, so only 0 counts as the
        // end.
        const qint64 read = device.read(buffer + filled, size - filled);
        if (read < 0)
            return -1;
        if (read == 0)
            break;
        filled += read;
    }
    return filled;
}

} // namespace

bool CopyBlocks(QIODevice& from, QIODevice& to)
{
    return CopyBlocks(from, [&to](std::string_view block) {
        const auto size = static_cast<qint64>(block.size());
        return to.write(block.data(), size) == size;
    });
}

bool CopyBlocks(QIODevice& from, const std::function<bool(std::string_view)>& write)
{
    std::vector<char> block(BlockSize);
    for (;;) {
        const qint64 read = ReadFully(from, block.data(), BlockSize);
        if (read < 0)
            return false;
        // A source of exactly 2 MiB gives two full blocks and then an empty one, which ends the
        // loop without a call to write.
        if (read > 0 && !write(std::string_view(block.data(), static_cast<std::size_t>(read))))
            return false;
        if (read < BlockSize)
            return true;
    }
}

bool HoldSameBytes(QIODevice& first, QIODevice& second)
{
    std::vector<char> firstBlock(BlockSize);
    std::vector<char> secondBlock(BlockSize);
    for (;;) {
        const qint64 firstRead = ReadFully(first, firstBlock.data(), BlockSize);
        const qint64 secondRead = ReadFully(second, secondBlock.data(), BlockSize);
        // The sign is tested first, as a negative count would become a huge size in memcmp.
        if (firstRead < 0 || firstRead != secondRead ||
            std::memcmp(firstBlock.data(), secondBlock.data(),
                        static_cast<std::size_t>(firstRead)) != 0)
            return false;
        if (firstRead < BlockSize)
            return true;
    }
}
