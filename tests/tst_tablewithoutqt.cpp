// The Table library's checks that need no Qt, so that a build without Qt, as
// the Windows cross build run under Wine on every CI run, has them too: the
// 80-bit arithmetic of Modify, the decimal conversion both ways, the line
// reader and the bytes a save writes. Prints each failure and exits with 1.

#include "DecimalConversionCases.h"
#include "DecimalTieText.h"
#include "FileFormat.h"
#include "GeneralNumberFormat.h"
#include "GeneralNumberFormatCases.h"
#include "LineReader.h"
#include "ModifyArithmetic.h"
#include "NumericText.h"
#include "PlainGrid.h"
#include "TableRules.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Raised by Check alone and read by main for the summary and the exit code.
int failures = 0;

// Reports and goes on, so that one run shows every failure. Callers build the detail even if the
// check passes, so building it must work in either case. Its printing stops at a NUL, which is why
// texts that may hold one go through Quoted.
void Check(bool passed, std::string_view what, const std::string& detail = {})
{
    if (passed)
        return;
    ++failures;
    std::printf("FAIL: %.*s%s%s\n", static_cast<int>(what.size()), what.data(),
                detail.empty() ? "" : ": ", detail.c_str());
}

// The ten bytes of the extended format, most significant first: printf's
// %La is not the same on every C runtime.
std::string Bits(long double value)
{
    // A long double takes up more than ten bytes of storage, and the padding may hold anything;
    // leaving it out keeps equal values equal.
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    std::string text;
    char byte[3];
    // Counts down because x86 stores the lowest byte first; 1.0 gives 3fff8000000000000000.
    for (int i = 9; i >= 0; --i) {
        std::snprintf(byte, sizeof byte, "%02x", bytes[i]);
        text += byte;
    }
    return text;
}

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    char escape[5];
    for (const char byte : text) {
        // Without the cast, where char is signed, 0xe4 would print as ffffffe4 and the buffer
        // would cut it to \xff.
        const auto code = static_cast<unsigned char>(byte);
        // A backslash is escaped as well, so that the four characters \x00 and a NUL byte look
        // different.
        if (code >= 32 && code < 127 && byte != '\\') {
            quoted += byte;
        }
        else {
            std::snprintf(escape, sizeof escape, "\\x%02x", code);
            quoted += escape;
        }
    }
    return quoted + '"';
}

void CheckConversion(std::string_view name, std::string_view text, bool overflows,
                     long double expected)
{
    const std::optional<long double> value = NumericText::ToNumber(text);
    if (overflows) {
        Check(!value, name, "converted, should overflow");
        return;
    }
    // Bit for bit, so that a zero's sign counts too.
    Check(value && Bits(*value) == Bits(expected), name,
          (value ? Bits(*value) : std::string("nothing")) + " instead of " + Bits(expected));
}

void ChecksDecimalConversion()
{
    for (const DecimalTieCase& tie : DecimalTieCases) {
        const std::string text = DecimalTieText::TieText(tie);
        // The text is itself computed, so its hash is checked first: a wrong text then shows up as
        // such and not only as a wrong conversion.
        Check(DecimalTieText::Fnv1a(text) == tie.textHash, tie.name, "tie text " + text);
        CheckConversion(tie.name, text, tie.overflows, tie.expected);
    }
    for (const DecimalTextCase& decimal : DecimalTextCases)
        CheckConversion(decimal.name, decimal.text, decimal.overflows, decimal.expected);
}

void ChecksGeneralNumberFormat()
{
    for (const GeneralNumberFormatCase& formatCase : GeneralNumberFormatCases) {
        const std::string text = FormatGeneral(formatCase.value);
        Check(text == formatCase.expected, formatCase.name,
              text + " instead of " + formatCase.expected);
    }
    // The last two lie below the normal range, so the format has to write them as 0, and without
    // their sign.
    for (const long double negativeZero : {-0.0L, -LDBL_MIN / 2, -LDBL_TRUE_MIN})
        Check(FormatGeneral(negativeZero) == "0", "no negative zero", FormatGeneral(negativeZero));
}

// One cell, the operation on it and the text it should turn into. The value is text too, so that
// reading it is tested along with the arithmetic: 7 divided by 2 is 3.5 and becomes 4, -5 divided
// by 2 is -2.5 and becomes -2.
struct ModifyCase {
    const char* name;
    const char* cell;
    ModifyOperationType operation;
    const char* valueText;
    const char* newText; // nullptr: out of range
};

// Results that a 64-bit double, or a rounding other than to nearest even,
// would change.
constexpr ModifyCase ModifyCases[] = {
    {"product beyond 53 bits exact", "2147483647", ModifyOperationType::Multiply, "2147483647",
     "4611686014132420609"},
    {"tie at 2^62 to even", "2147483647", ModifyOperationType::Multiply, "2147483647.5",
     "4611686015206162432"},
    {"smallest 64-bit integer", "-2147483648", ModifyOperationType::Multiply, "4294967296",
     "-9223372036854775808"},
    {"tie 3.5 to even", "7", ModifyOperationType::Divide, "2", "4"},
    {"tie -2.5 to even", "-5", ModifyOperationType::Divide, "2", "-2"},
    {"decimal two thirds", "2.0", ModifyOperationType::Divide, "3", "0.666666666666667"},
    {"percent of percent", "12%", ModifyOperationType::Multiply, "50%", "6%"},
    {"first scientific exponent", "0.001", ModifyOperationType::Multiply, "0.01", "1E-5"},
    {"largest extended kept", "1.18973149535723176502e4932", ModifyOperationType::Multiply, "1",
     "1.18973149535723E4932"},
    {"beyond double's range", "1e300", ModifyOperationType::Multiply, "1e300", "1E600"},
    {"below double's range", "1e-300", ModifyOperationType::Divide, "1e300", "1E-600"},
    {"underflow writes 0", "1e-4940", ModifyOperationType::Multiply, "1", "0"},
    {"product beyond extended", "1e4932", ModifyOperationType::Multiply, "10", nullptr},
    {"integer at 2^63", "-2147483648", ModifyOperationType::Multiply, "-4294967296", nullptr},
};

void CheckModify(const ModifyCase& modify)
{
    const std::optional<long double> value = ReadModifyValue(modify.valueText, modify.operation);
    if (!value) {
        Check(false, modify.name, "value not read");
        return;
    }
    const CellModification result = ModifyCellText(modify.cell, modify.operation, *value);
    // Has to return before the comparison below, because a std::string must not be compared with a
    // null pointer.
    if (modify.newText == nullptr) {
        Check(result.kind == CellModification::Kind::OutOfRange, modify.name,
              "not out of range: " + result.newText);
        return;
    }
    Check(result.kind == CellModification::Kind::Changed && result.newText == modify.newText,
          modify.name, result.newText + " instead of " + modify.newText);
}

// The volatile makes each call read the register anew, so that the words before and after the
// cases are not taken for the same.
unsigned short X87Control()
{
    unsigned short control = 0;
    asm volatile("fnstcw %0" : "=m"(control) : : "memory");
    return control;
}

// Sets the x87 unit alone; SSE arithmetic has its own control register.
void SetX87Control(unsigned short control)
{
    asm volatile("fldcw %0" : : "m"(control) : "memory");
}

// Runs the same cases twice, under the caller's settings and then under double precision with
// upward rounding. The results have to be the same, and the settings must be back in force
// afterwards.
void ChecksModifyArithmetic()
{
    for (const ModifyCase& modify : ModifyCases)
        CheckModify(modify);

    // A caller, a runtime or a library that left double precision (as a
    // Windows thread starts with) or another rounding in force.
    const int callerRounding = std::fegetround();
    const unsigned short callerControl = X87Control();
    std::fesetround(FE_UPWARD);
    // Read after fesetround, so that the word already holds the upward rounding. Only the two
    // precision bits are exchanged: 0x0b7f, for example, becomes 0x0a7f.
    const unsigned short doublePrecision = (X87Control() & ~0x0300) | 0x0200;
    SetX87Control(doublePrecision);
    for (const ModifyCase& modify : ModifyCases)
        CheckModify(modify);
    // Both settings are read before they are restored, or the check would see only the restored
    // ones.
    const unsigned short controlAfter = X87Control();
    const int roundingAfter = std::fegetround();
    // The control word alone would not bring back the rounding of SSE arithmetic, hence the
    // fesetround after it.
    SetX87Control(callerControl);
    std::fesetround(callerRounding);
    Check(controlAfter == doublePrecision && roundingAfter == FE_UPWARD,
          "the caller's floating-point settings come back");
}

using Lines = std::vector<std::string>;

struct LineCase {
    const char* name;
    // A view made from a plain literal ends at the first NUL, so a text with a NUL needs the sv
    // suffix.
    std::string_view text;
    Lines lines;
};

void ChecksLineReader()
{
    using namespace std::string_literals;
    using namespace std::string_view_literals;
    const LineCase cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"last line unterminated", "a\r\nb", {"a", "b"}},
        {"lone CR inside a line", "a\rb\r\n", {"ab"}},
        {"Ctrl+Z starting a line ends the text",
         "a\r\n\x1a"
         "b\r\n",
         {"a"}},
        {"Ctrl+Z inside a line cuts only that line",
         "ab\x1a"
         "cd\r\ng\r\n",
         {"ab", "g"}},
        {"8-bit bytes and NUL pass unchanged", "K\xe4lte\n\x00\xff\n"sv, {"K\xe4lte", "\x00\xff"s}},
        {"no text, no line", "", {}},
        {"Ctrl+Z first: no line", "\x1a\r\na\r\n", {}},
        {"empty lines", "\n\r\n\n", {"", "", ""}},
        {"Ctrl+Z after a lone CR is inside the line",
         "a\r\x1a"
         "b\nc",
         {"a", "c"}},
    };
    for (const LineCase& lineCase : cases) {
        Lines lines;
        LineReader reader(lineCase.text);
        while (const std::optional<std::string_view> line = reader.NextLine())
            lines.emplace_back(*line);
        std::string described;
        for (const std::string& line : lines)
            described += Quoted(line) + ' ';
        Check(lines == lineCase.lines, lineCase.name, described);
        // CountLines has to follow the same rules as NextLine: lines from a Ctrl+Z at a line start
        // on do not count, empty lines do.
        Check(LineReader::CountLines(lineCase.text) == lines.size(), lineCase.name,
              "counted " + std::to_string(LineReader::CountLines(lineCase.text)));
    }
}

// What a save writes for a table that was read: every row from 1 on, the
// cells of every column from 1 on, each line ended by CR LF.
std::string Saved(std::string_view text)
{
    // Starts with a single cell from row 1 and column 1 on, so ReadRows has to enlarge the grid:
    // three fields need columns 1 to 3.
    PlainGrid grid(2, 2, 1, 1);
    TableRules::ReadRows(grid, text);
    std::string saved;
    for (int row = 1; row < grid.Data().RowCount(); ++row) {
        TableRules::AppendSavedRow(grid.Data(), row, saved);
        saved += FileFormat::LineEnd;
    }
    return saved;
}

void ChecksSavedBytes()
{
    using namespace std::string_view_literals;
    const struct {
        const char* name;
        std::string_view text;
        std::string_view saved;
    } cases[] = {
        {"CR LF kept", "Name\tHP\r\nWolf\t10\r\n", "Name\tHP\r\nWolf\t10\r\n"},
        {"LF becomes CR LF", "Name\tHP\nWolf\t10", "Name\tHP\r\nWolf\t10\r\n"},
        {"short rows get the widest row's tabs", "a\tb\tc\r\nx\r\n", "a\tb\tc\r\nx\t\t\r\n"},
        {"8-bit bytes and NUL unchanged", "K\xe4lte\t\x00\xff\r\n"sv, "K\xe4lte\t\x00\xff\r\n"sv},
    };
    // In the case of the short row, the line of three fields widens the grid, so x is saved with
    // two tabs after it.
    for (const auto& saveCase : cases) {
        const std::string saved = Saved(saveCase.text);
        Check(saved == saveCase.saved, saveCase.name, Quoted(saved));
    }
}

} // namespace

int main()
{
    ChecksDecimalConversion();
    ChecksGeneralNumberFormat();
    ChecksModifyArithmetic();
    ChecksLineReader();
    ChecksSavedBytes();
    std::printf("%s: %d failed\n", failures == 0 ? "PASS" : "FAIL", failures);
    // One exit code for any number of failures: the count itself could be cut to its low byte, and
    // 256 would then look like success.
    return failures == 0 ? 0 : 1;
}
