#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// Cells hold raw bytes; they are shown and edited as Windows-1252 text.
// The five bytes that code page leaves undefined map to the C1 control
// characters of the same value, so every byte string survives a round trip.

// Decodes bytes to text; never fails.
QString DecodeWin1252(std::string_view bytes);

// Encodes text to bytes; nullopt when a character has no Windows-1252 byte.
std::optional<std::string> EncodeWin1252(const QString& text);
