#include "CutField.h"
#include "FileFormat.h"
#include "FuzzCheck.h"
#include "LineReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char EndOfText = 26;

// The lines of a table file, by the reading rules applied one byte at a time:
// LF ends a line; every CR (of a CR LF or alone) is dropped; Ctrl+Z at the start
// of a line ends the text, further inside it drops the rest of that line; a
// final terminator starts no further line.
std::vector<std::string> ReferenceLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    bool atLineStart = true;
    bool restDropped = false;
    for (const char byte : text) {
        if (byte == '\n') {
            lines.push_back(line);
            line.clear();
            atLineStart = true;
            restDropped = false;
            continue;
        }
        if (atLineStart && byte == EndOfText)
            return lines;
        atLineStart = false;
        if (byte == EndOfText)
            restDropped = true;
        else if (byte != '\r' && !restDropped)
            line.push_back(byte);
    }
    if (!atLineStart)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> SplitFields(std::string_view line)
{
    std::vector<std::string> fields;
    while (!line.empty()) {
        const std::size_t lengthBefore = line.size();
        fields.emplace_back(CutField(line, FileFormat::FieldSeparator));
        FUZZ_CHECK(line.size() < lengthBefore);
    }
    return fields;
}

// The fields joined by the separator; a line ending in a separator loses its
// last, empty field, so that separator is put back.
std::string RejoinFields(const std::vector<std::string>& fields, bool endsWithSeparator)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line.push_back(FileFormat::FieldSeparator);
        line += fields[i];
    }
    if (endsWithSeparator)
        line.push_back(FileFormat::FieldSeparator);
    return line;
}

void CheckFields(std::string_view line)
{
    const std::vector<std::string> fields = SplitFields(line);
    const bool endsWithSeparator = !line.empty() && line.back() == FileFormat::FieldSeparator;
    const auto separators =
        static_cast<std::size_t>(std::count(line.begin(), line.end(), FileFormat::FieldSeparator));
    const std::size_t expectedFields =
        line.empty() ? 0 : separators + 1 - (endsWithSeparator ? 1 : 0);
    FUZZ_CHECK(fields.size() == expectedFields);
    for (const std::string& field : fields)
        FUZZ_CHECK(field.find(FileFormat::FieldSeparator) == std::string::npos);
    FUZZ_CHECK(RejoinFields(fields, endsWithSeparator) == line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> lines;
    std::size_t lineBytes = 0;
    LineReader reader(text);
    while (const std::optional<std::string_view> line = reader.NextLine()) {
        FUZZ_CHECK(line->find('\n') == std::string_view::npos);
        FUZZ_CHECK(line->find('\r') == std::string_view::npos);
        FUZZ_CHECK(line->find(EndOfText) == std::string_view::npos);
        lineBytes += line->size();
        FUZZ_CHECK(lineBytes <= size);
        CheckFields(*line);
        lines.emplace_back(*line);
    }
    FUZZ_CHECK(!reader.NextLine());
    FUZZ_CHECK(lines == ReferenceLines(text));
    FUZZ_CHECK(LineReader::CountLines(text) == lines.size());
    return 0;
}
