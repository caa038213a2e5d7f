/*
 * Turns journal headers and records into bytes and back. A journal is the bytes of Start with
 * those of Record appended one after another. Read walks the same layout, checks each frame's size
 * and CRC before a BodyReader takes its body apart, and stops at the first frame that fails.
 * Numbers are little-endian on every machine. ReadHeader must take the fields in the order in
 * which Start writes them, so a change to one needs the same change to the other and a new
 * Version.
 */
#include "RecoveryJournalFormat.h"

#include <QtEndian>
#include <array>

namespace {

constexpr QByteArrayView Mark("DravelRJ");
constexpr qsizetype RecordFrameSize = 8; // size and CRC, 4 bytes each

// Works out the CRC of each byte value bit by bit, lowest bit first, so that Crc32 needs one
// lookup a byte. Byte 128 is shifted down to 1 in seven steps, and the eighth gives table[128] =
// 0xEDB88320.
constexpr std::array<quint32, 256> CrcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 byte = 0; byte < 256; ++byte) {
        quint32 crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? 0xEDB88320U ^ (crc >> 1) : crc >> 1;
        table[byte] = crc;
    }
    return table;
}

void AppendU32(QByteArray& bytes, quint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

void AppendU64(QByteArray& bytes, quint64 value)
{
    char le[8];
    qToLittleEndian(value, le);
    bytes.append(le, 8);
}

// The size goes first, in 4 bytes, for BodyReader::Bytes to read; empty data is four zero bytes.
void AppendBytes(QByteArray& bytes, QByteArrayView data)
{
    AppendU32(bytes, static_cast<quint32>(data.size()));
    bytes.append(data);
}

// The CRC covers the body alone. A damaged size is still noticed, since it runs past the end or
// picks out bytes that the CRC does not fit.
QByteArray Framed(QByteArrayView body)
{
    QByteArray bytes;
    bytes.reserve(RecordFrameSize + body.size());
    AppendU32(bytes, static_cast<quint32>(body.size()));
    AppendU32(bytes, RecoveryJournalFormat::Crc32(body));
    bytes.append(body);
    return bytes;
}

// Reads numbers and sized bytes, each checked against the end.
class BodyReader {
public:
    explicit BodyReader(QByteArrayView bytes) : m_bytes(bytes) {}

    // A failed read makes every later one fail too, so a caller can read all its fields and ask
    // once at the end.
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_at == m_bytes.size(); }

    // Take has already moved past the number, hence the step back.
    quint32 U32() { return Take(4) ? qFromLittleEndian<quint32>(m_bytes.data() + m_at - 4) : 0; }
    quint64 U64() { return Take(8) ? qFromLittleEndian<quint64>(m_bytes.data() + m_at - 8) : 0; }
    QByteArrayView Bytes()
    {
        // When the size itself cannot be read, U32 gives 0 and Take still fails, so the view is
        // empty. A good view points into the caller's bytes and holds no copy.
        const quint32 size = U32();
        return Take(size) ? m_bytes.sliced(m_at - size, size) : QByteArrayView();
    }
    QByteArrayView Rest()
    {
        const QByteArrayView rest = m_bytes.sliced(m_at);
        m_at = m_bytes.size();
        return rest;
    }

private:
    bool Take(qint64 count)
    {
        // Compared with what is left, not added to m_at first, so that a huge size from a damaged
        // body cannot overflow.
        if (!m_ok || count > m_bytes.size() - m_at) {
            m_ok = false;
            return false;
        }
        m_at += count;
        return true;
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

std::optional<JournalHeader> ReadHeader(QByteArrayView body)
{
    BodyReader reader(body);
    JournalHeader header;
    const QByteArrayView name = reader.Bytes();
    header.tableFile =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(name.data()), name.size() / 2);
    header.colCount = static_cast<int>(reader.U32());
    // The five numbers are there only when the flag is not 0. Start stores no type, so Regular is
    // set here, and the other fields of the status keep their defaults.
    if (reader.U32() != 0) {
        FileStatus status;
        status.Size = reader.U64();
        status.ModifiedNs = static_cast<qint64>(reader.U64());
        status.ChangedNs = static_cast<qint64>(reader.U64());
        status.Device = reader.U64();
        status.Inode = reader.U64();
        status.Type = FileStatus::Kind::Regular;
        header.fileStatus = status;
    }
    header.fileDigest = reader.Bytes().toByteArray();
    header.startedMs = static_cast<qint64>(reader.U64());
    // Bytes left over mean another layout, an odd size is no UTF-16 name, and a width above
    // 2147483647 would have turned negative.
    if (!reader.Ok() || !reader.AtEnd() || name.size() % 2 != 0 || header.colCount < 0)
        return std::nullopt;
    return header;
}

} // namespace

namespace RecoveryJournalFormat {

// No bytes at all give 0, and the text 123456789 gives 0xCBF43926.
quint32 Crc32(QByteArrayView bytes)
{
    static constexpr std::array<quint32, 256> table = CrcTable();
    quint32 crc = 0xFFFFFFFFU;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFU;
}

QByteArray Start(const JournalHeader& header)
{
    QByteArray body;
    // The name as the program holds it, which keeps a name in any encoding.
    AppendBytes(body, QByteArrayView(reinterpret_cast<const char*>(header.tableFile.utf16()),
                                     header.tableFile.size() * 2));
    AppendU32(body, static_cast<quint32>(header.colCount));
    AppendU32(body, header.fileStatus ? 1 : 0);
    if (header.fileStatus) {
        AppendU64(body, header.fileStatus->Size);
        AppendU64(body, static_cast<quint64>(header.fileStatus->ModifiedNs));
        AppendU64(body, static_cast<quint64>(header.fileStatus->ChangedNs));
        AppendU64(body, header.fileStatus->Device);
        AppendU64(body, header.fileStatus->Inode);
    }
    AppendBytes(body, header.fileDigest);
    AppendU64(body, static_cast<quint64>(header.startedMs));
    QByteArray bytes = Mark.toByteArray();
    AppendU32(bytes, Version);
    bytes.append(Framed(body));
    return bytes;
}

// The change needs no size of its own, as it runs to the end of the body. A change of 5 bytes
// makes 8 + 8 + 5 = 21 bytes.
QByteArray Record(const JournalRecord& record)
{
    QByteArray body;
    body.reserve(8 + record.change.size());
    AppendU64(body, static_cast<quint64>(record.timeMs));
    body.append(record.change);
    return Framed(body);
}

JournalContents Read(QByteArrayView bytes)
{
    JournalContents contents;
    const qsizetype start = Mark.size() + 4;
    if (bytes.size() < start || bytes.first(Mark.size()) != Mark ||
        qFromLittleEndian<quint32>(bytes.data() + Mark.size()) != Version)
        return contents;
    // The next whole, undamaged record's body from `at` on; nullopt at a torn one.
    const auto nextBody = [bytes](qsizetype& at) -> std::optional<QByteArrayView> {
        // This comes first so that the subtraction in the size check below cannot go under zero.
        if (bytes.size() - at < RecordFrameSize)
            return std::nullopt;
        const quint32 size = qFromLittleEndian<quint32>(bytes.data() + at);
        const quint32 crc = qFromLittleEndian<quint32>(bytes.data() + at + 4);
        if (size > bytes.size() - at - RecordFrameSize)
            return std::nullopt;
        const QByteArrayView body = bytes.sliced(at + RecordFrameSize, size);
        if (Crc32(body) != crc)
            return std::nullopt;
        // Moved only past a whole record, so a torn one leaves the position where it was.
        at += RecordFrameSize + size;
        return body;
    };
    qsizetype at = start;
    const std::optional<QByteArrayView> headerBody = nextBody(at);
    const std::optional<JournalHeader> header = headerBody ? ReadHeader(*headerBody) : std::nullopt;
    if (!header)
        return contents;
    contents.status = JournalContents::Status::Read;
    contents.header = *header;
    while (at < bytes.size()) {
        const std::optional<QByteArrayView> body = nextBody(at);
        // A body under 8 bytes has no room for the time and counts as torn, even if its CRC fits.
        // A journal that ends right after a record leaves the loop with tornTail false.
        if (!body || body->size() < 8) {
            contents.tornTail = true;
            break;
        }
        BodyReader reader(*body);
        JournalRecord& record = contents.records.emplace_back();
        record.timeMs = static_cast<qint64>(reader.U64());
        record.change = reader.Rest().toByteArray();
    }
    return contents;
}

} // namespace RecoveryJournalFormat
