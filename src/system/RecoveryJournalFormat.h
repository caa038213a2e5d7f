#pragma once

#include "FileStatus.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

// What a recovery journal says of the table it belongs to: the file and
// its version as last loaded or saved, and the grid's width then.
struct JournalHeader {
    QString tableFile;
    int colCount = 0;
    std::optional<FileStatus> fileStatus;
    QByteArray fileDigest; // empty when the file was too large to keep one
    qint64 startedMs = 0;  // since the epoch
};

// One change kept in a journal, and when it was made.
struct JournalRecord {
    qint64 timeMs = 0;
    QByteArray change;
};

struct JournalContents {
    enum class Status {
        Read,
        // Not a journal, a journal of another version, or one whose header is torn.
        Unreadable,
    };
    Status status = Status::Unreadable;
    JournalHeader header;
    std::vector<JournalRecord> records;
    // The journal ends in a record cut short or damaged, which was left out
    // with everything after it.
    bool tornTail = false;
};

// The bytes of a recovery journal: a mark and a version, then records, the
// header first. Each record is its size, a CRC-32 of its bytes and the bytes,
// so that a record torn by a crash or a power cut is told from a whole one.
namespace RecoveryJournalFormat {

inline constexpr quint32 Version = 1;

// The mark, the version and the header record: how a journal begins.
QByteArray Start(const JournalHeader& header);
QByteArray Record(const JournalRecord& record);
// Every whole record up to the first torn or damaged one.
JournalContents Read(QByteArrayView bytes);

// The CRC-32 (as zlib and PNG have it) of the bytes.
quint32 Crc32(QByteArrayView bytes);

} // namespace RecoveryJournalFormat
