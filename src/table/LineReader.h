#pragma once

#include <optional>
#include <string>
#include <string_view>

// Splits the text of a table file into lines in one pass, without copying
// where it can. The rules:
// - a line ends at LF or at CR LF; the terminator is not part of the line;
// - a CR not immediately followed by LF is dropped and the line goes on;
// - byte 26 (Ctrl+Z) as the first byte of a line ends the text: no further
//   lines; further inside a line it ends that line's text, the rest of the
//   line up to its terminator is dropped and reading goes on with the next line;
// - the last line needs no terminator, a terminator at the very end starts no
//   further line, and an empty text has no lines.
class LineReader {
public:
    // The reader keeps a view of text, which must outlive it.
    explicit LineReader(std::string_view text);

    // How many lines NextLine gives for text, found without taking them apart.
    static std::size_t CountLines(std::string_view text);

    // The next line, or nullopt at the end of the text. The view points into the
    // text or into the reader and stays valid until the next call.
    std::optional<std::string_view> NextLine();
    // How many bytes of the text the lines returned so far took up.
    std::size_t Position() const { return m_position; }
    // Whether the last line returned views into the text itself.
    bool LineInText() const { return m_lineInText; }
    // What the rules left out of the lines returned so far (and, at the end,
    // of the whole text): the bytes after a Ctrl+Z that were not read, line
    // ends aside, and the CRs dropped inside lines, each of which joined a
    // line that ends in CR alone to the next.
    std::size_t BytesAfterEndOfText() const { return m_bytesAfterEndOfText; }
    std::size_t LoneCarriageReturns() const { return m_loneCarriageReturns; }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
    std::string m_cleanedLine;
    bool m_lineInText = false;
    std::size_t m_bytesAfterEndOfText = 0;
    std::size_t m_loneCarriageReturns = 0;
};
