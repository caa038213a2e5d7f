#pragma once

#include <QString>
#include <functional>

// Shortens a full file path to fit maxWidth pixels, as measured by
// textWidth: leading directories give way one at a time to "...", then
// the drive (the text before the first separator), then the "..." itself.
// The file name is never cut, even when it alone is too wide.
QString MinimizeName(const QString& path, int maxWidth,
                     const std::function<int(const QString&)>& textWidth, QChar separator);
