#include "LinkedFile.h"

#include "SystemCalls.h"

#include <utility>

namespace {

// As many links as Linux follows in one path before it gives up.
constexpr int MaxLinksFollowed = 40;

} // namespace

std::optional<QString> LinkedFile(const QString& path)
{
    QString file = path;
    for (int followed = 0;; ++followed) {
        std::optional<QString> target = SymbolicLinkTarget(file);
        if (!target)
            return StatusOf(file) ? std::optional<QString>(file) : std::nullopt;
        if (followed == MaxLinksFollowed)
            return std::nullopt;
        file = std::move(*target);
    }
}
