#include "TextCollation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// The letters each byte sorts as, in lower case; nullptr for a byte that is
// no letter. Þ and µ have no Latin base letter: they sort after z, as the
// Unicode collation puts them, spelled as the two characters after 'z'.
constexpr std::array<const char*, 256> LetterTable()
{
    std::array<const char*, 256> letters{};
    constexpr const char* Alphabet[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                        "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                        "s", "t", "u", "v", "w", "x", "y", "z"};
    for (int i = 0; i < 26; ++i) {
        letters[static_cast<std::size_t>('A' + i)] = Alphabet[i];
        letters[static_cast<std::size_t>('a' + i)] = Alphabet[i];
    }
    const auto set = [&letters](int first, int last, const char* base) {
        for (int byte = first; byte <= last; ++byte)
            letters[static_cast<std::size_t>(byte)] = base;
    };
    set(0x83, 0x83, "f");  // ƒ
    set(0x8A, 0x8A, "s");  // Š
    set(0x8C, 0x8C, "oe"); // Œ
    set(0x8E, 0x8E, "z");  // Ž
    set(0x9A, 0x9A, "s");  // š
    set(0x9C, 0x9C, "oe"); // œ
    set(0x9E, 0x9E, "z");  // ž
    set(0x9F, 0x9F, "y");  // Ÿ
    set(0xAA, 0xAA, "a");  // ª
    set(0xB5, 0xB5, "|");  // µ
    set(0xBA, 0xBA, "o");  // º
    // Windows-1252 puts each lower-case letter 0x20 after its capital, as
    // Latin-1 does; ß and ÿ have no capital there.
    const auto setBothCases = [&set](int first, int last, const char* base) {
        set(first, last, base);
        set(first + 0x20, last + 0x20, base);
    };
    setBothCases(0xC0, 0xC5, "a");  // À-Å à-å
    setBothCases(0xC6, 0xC6, "ae"); // Æ æ
    setBothCases(0xC7, 0xC7, "c");  // Ç ç
    setBothCases(0xC8, 0xCB, "e");  // È-Ë è-ë
    setBothCases(0xCC, 0xCF, "i");  // Ì-Ï ì-ï
    setBothCases(0xD0, 0xD0, "d");  // Ð ð
    setBothCases(0xD1, 0xD1, "n");  // Ñ ñ
    setBothCases(0xD2, 0xD6, "o");  // Ò-Ö ò-ö
    setBothCases(0xD8, 0xD8, "o");  // Ø ø
    setBothCases(0xD9, 0xDC, "u");  // Ù-Ü ù-ü
    setBothCases(0xDD, 0xDD, "y");  // Ý ý
    setBothCases(0xDE, 0xDE, "{");  // Þ þ
    set(0xDF, 0xDF, "ss");          // ß
    set(0xFF, 0xFF, "y");           // ÿ
    return letters;
}

constexpr std::array<const char*, 256> Letters = LetterTable();

constexpr bool IsDigit(unsigned char byte)
{
    return byte >= '0' && byte <= '9';
}

// Key bytes: every other character by its byte, shifted past zero, then a
// run of digits, then the letters.
struct Weights {
    std::array<unsigned char, 256> other{};
    unsigned char digits = 0;
    unsigned char firstLetter = 0;
};

constexpr Weights MakeWeights()
{
    Weights weights;
    unsigned char next = 1;
    for (int byte = 0; byte < 256; ++byte) {
        if (Letters[static_cast<std::size_t>(byte)] == nullptr &&
            !IsDigit(static_cast<unsigned char>(byte)))
            weights.other[static_cast<std::size_t>(byte)] = next++;
    }
    weights.digits = next++;
    weights.firstLetter = next;
    return weights;
}

constexpr Weights KeyWeights = MakeWeights();
// The letters a to z, then the two that follow z.
static_assert(KeyWeights.firstLetter + 26 + 2 <= 256);

void AppendLetters(const char* letters, std::string& key)
{
    for (const char* letter = letters; *letter != '\0'; ++letter)
        key.push_back(static_cast<char>(KeyWeights.firstLetter + (*letter - 'a')));
}

// A run's significant digits, after its length: a longer run is a larger
// number, and runs of one length compare digit by digit.
void AppendNumber(std::string_view digits, std::string& key)
{
    const std::size_t zeros = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    digits.remove_prefix(zeros);
    // Two bytes of length, neither zero; longer runs compare by their first digits.
    const std::size_t length = std::min<std::size_t>(digits.size(), 255 * 255 - 1);
    key.push_back(static_cast<char>(KeyWeights.digits));
    key.push_back(static_cast<char>(1 + length / 255));
    key.push_back(static_cast<char>(1 + length % 255));
    key.append(digits.substr(0, length));
}

} // namespace

namespace TextCollation {

void AppendKey(std::string_view text, std::string& key)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (IsDigit(byte)) {
            const std::size_t end = std::min(text.find_first_not_of("0123456789", i), text.size());
            AppendNumber(text.substr(i, end - i), key);
            i = end;
            continue;
        }
        if (const char* letters = Letters[byte])
            AppendLetters(letters, key);
        else
            key.push_back(static_cast<char>(KeyWeights.other[byte]));
        ++i;
    }
}

} // namespace TextCollation
