#pragma once

#include "Win1252.h"

#include <QLatin1String>
#include <QString>
#include <string_view>

// Pieces of the texts the status bar and the message boxes tell.

// "1 cell", "2 cells": the count and the words that go with it.
inline QString Counted(long long count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// A cell's text as a message quotes it: "(empty)" for an empty cell.
inline QString QuotedCell(std::string_view text)
{
    return text.empty() ? QStringLiteral("(empty)") : DecodeWin1252(text);
}
