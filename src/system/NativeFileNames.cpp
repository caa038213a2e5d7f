/*
 * Names pass between system bytes and QString in runs: valid UTF-8 is converted as a whole
 * stretch, and each byte outside it becomes one escape unit between U+DC80 and U+DCFF. The decoder
 * checks sequences itself to find where such runs end, and the encoder looks for the escape units
 * to find the same places. Program arguments outside Windows go through the same decoder.
 */
#include "NativeFileNames.h"

#include "Win1252.h"

#include <QCoreApplication>
#include <string_view>

namespace {

// Only bytes from 0x80 up are escaped, since a lower byte is valid UTF-8 by itself.
constexpr char16_t EscapeBase = 0xDC00;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at bytes[at], or 0 when none
// starts there: overlong forms, surrogates and code points past U+10FFFF are
// not valid, so no valid name ever decodes to an escaped byte.
qsizetype ValidSequenceLength(QByteArrayView bytes, qsizetype at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return 1;
    qsizetype length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    }
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong below
        else if (lead == 0xED)
            high = 0x9F; // surrogates above
    }
    else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong below
        else if (lead == 0xF4)
            high = 0x8F; // past U+10FFFF above
    }
    else {
        // Bytes 0x80 to 0xC1 cannot lead a valid sequence, and 0xF5 and up would pass U+10FFFF.
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    if (second < low || second > high)
        return 0;
    // Only the second byte has a range narrowed by the lead; later ones need just the continuation
    // bits.
    for (qsizetype next = at + 2; next < at + length; ++next) {
        if (!IsContinuation(static_cast<unsigned char>(bytes[next])))
            return 0;
    }
    return length;
}

} // namespace

QByteArray NativeFileName(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype runStart = 0;
    const auto flushRun = [&](qsizetype end) {
        bytes += QStringView(name).mid(runStart, end - runStart).toUtf8();
    };
    for (qsizetype at = 0; at < name.size(); ++at) {
        const char16_t unit = name[at].unicode();
        // The low half of a real pair can look like an escape: U+1F480 is D83D DC80, and must not
        // become the byte 0x80.
        const bool paired = at + 1 < name.size() && QChar::isHighSurrogate(unit) &&
                            QChar::isLowSurrogate(name[at + 1].unicode());
        if (paired) {
            ++at;
            continue;
        }
        if (unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF) {
            flushRun(at);
            bytes += static_cast<char>(unit - EscapeBase);
            runStart = at + 1;
        }
    }
    flushRun(name.size());
    return bytes;
}

QString FileNameFromNative(QByteArrayView bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype runStart = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = ValidSequenceLength(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        name += QString::fromUtf8(bytes.sliced(runStart, at - runStart));
        name += QChar(static_cast<char16_t>(EscapeBase + static_cast<unsigned char>(bytes[at])));
        // Just one byte is skipped, and the next is tested as a possible lead. For E2 82 41, E2
        // and 82 are escaped in turn and 41 stays "A".
        runStart = ++at;
    }
    name += QString::fromUtf8(bytes.sliced(runStart));
    return name;
}

QString ReadableFileName(const QString& name)
{
    QString readable = name;
    for (QChar& unit : readable) {
        if (unit.unicode() >= EscapeBase + 0x80 && unit.unicode() <= EscapeBase + 0xFF) {
            const char byte = static_cast<char>(unit.unicode() - EscapeBase);
            unit = DecodeWin1252(std::string_view(&byte, 1)).front();
        }
    }
    return readable;
}

QStringList ProgramArguments(int argc, const char* const argv[])
{
#ifdef Q_OS_WIN
    // Windows passes the arguments as UTF-16, which Qt reads whole.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return QCoreApplication::arguments();
#else
    // Read from argv, because QCoreApplication::arguments() would give names already decoded, with
    // the invalid bytes lost.
    QStringList arguments;
    arguments.reserve(argc);
    for (int index = 0; index < argc; ++index)
        arguments.append(FileNameFromNative(QByteArrayView(argv[index])));
    return arguments;
#endif
}
