#pragma once

#include <QLatin1String>
#include <QString>

// "1 cell", "2 cells": the count and the words that go with it.
inline QString Counted(long long count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}
