#pragma once

#include <QtGlobal>
#include <functional>
#include <string_view>

class QIODevice;

// Whole files pass through memory a block at a time, so that a file of any
// size is copied or compared in little memory.

// Reads `from` from its position to its end and hands the bytes to write a
// block at a time; false when a read or write fails.
bool CopyBlocks(QIODevice& from, const std::function<bool(std::string_view)>& write);
// CopyBlocks into the device `to`, at its position.
bool CopyBlocks(QIODevice& from, QIODevice& to);

// True when both devices hold the same bytes from their positions to their
// ends; false when they differ or one cannot be read.
bool HoldSameBytes(QIODevice& first, QIODevice& second);
