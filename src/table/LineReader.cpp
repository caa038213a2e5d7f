#include "LineReader.h"

#include "FileFormat.h"

#include <algorithm>
#include <cstring>

namespace {

using FileFormat::CarriageReturn;
using FileFormat::EndOfText;
using FileFormat::LineFeed;

const char* Find(const char* begin, const char* end, char byte)
{
    return static_cast<const char*>(
        std::memchr(begin, byte, static_cast<std::size_t>(end - begin)));
}

} // namespace

LineReader::LineReader(std::string_view text) : m_text(text) {}

std::size_t LineReader::CountLines(std::string_view text)
{
    // The text ends at the first Ctrl+Z that starts a line.
    for (std::size_t end = text.find(EndOfText); end != std::string_view::npos;
         end = text.find(EndOfText, end + 1)) {
        if (end == 0 || text[end - 1] == LineFeed) {
            text = text.substr(0, end);
            break;
        }
    }
    const auto lineFeeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), LineFeed));
    // The last line needs no terminator.
    return text.empty() || text.back() == LineFeed ? lineFeeds : lineFeeds + 1;
}

std::optional<std::string_view> LineReader::NextLine()
{
    if (m_position >= m_text.size() || m_text[m_position] == EndOfText) {
        if (m_position < m_text.size())
            m_bytesAfterEndOfText += m_text.size() - m_position - 1;
        m_position = m_text.size();
        return std::nullopt;
    }

    const char* const textEnd = m_text.data() + m_text.size();
    const char* const lineBegin = m_text.data() + m_position;
    const char* const lineFeed = Find(lineBegin, textEnd, LineFeed);
    const char* lineEnd = lineFeed ? lineFeed : textEnd;
    m_position = static_cast<std::size_t>(lineEnd - m_text.data()) + (lineFeed ? 1 : 0);

    if (const char* endOfText = Find(lineBegin, lineEnd, EndOfText)) {
        // The CR of a CR LF, or of the text's end, is the line's end, not text.
        const char* droppedEnd = lineEnd;
        if (droppedEnd - 1 > endOfText && droppedEnd[-1] == CarriageReturn)
            --droppedEnd;
        m_bytesAfterEndOfText += static_cast<std::size_t>(droppedEnd - endOfText - 1);
        lineEnd = endOfText;
    }
    else if (lineEnd != lineBegin && lineEnd[-1] == CarriageReturn)
        --lineEnd; // the CR of a CR LF, or a lone CR ending the text: dropped either way

    const char* carriageReturn = Find(lineBegin, lineEnd, CarriageReturn);
    m_lineInText = !carriageReturn;
    if (!carriageReturn)
        return std::string_view(lineBegin, static_cast<std::size_t>(lineEnd - lineBegin));

    // Only lines holding a lone CR are copied, without their CRs.
    m_cleanedLine.assign(lineBegin, carriageReturn);
    ++m_loneCarriageReturns;
    for (const char* byte = carriageReturn + 1; byte != lineEnd; ++byte) {
        if (*byte != CarriageReturn)
            m_cleanedLine.push_back(*byte);
        else
            ++m_loneCarriageReturns;
    }
    return std::string_view(m_cleanedLine);
}
