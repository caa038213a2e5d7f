/*
 * Appended records gather in a pending buffer until a one-shot timer hands them to a background
 * thread, which writes and syncs them as one block. The thread posts its end back to the object's
 * own thread, which takes the result and starts the next write if more has gathered. While a write
 * runs, the future is valid and the thread alone uses the file and the block being written.
 */
#include "JournalWriter.h"

#include "RecoveryFolder.h"
#include "SystemCalls.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <utility>

namespace {

// Soon enough that a crash loses at most about a second of edits, late
// enough that a burst of edits makes one write.
constexpr int WriteDelayMs = 1000;

} // namespace

std::unique_ptr<JournalWriter> JournalWriter::Create(const QString& path, QByteArray start)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return nullptr;
    std::unique_ptr<QLockFile> lock = RecoveryFolder::Claim(path);
    if (!lock)
        return nullptr;
    std::unique_ptr<JournalWriter> writer(new JournalWriter(path, std::move(lock)));
    if (!CreateNewFile(writer->m_file, path))
        return nullptr;
    writer->Append(start);
    return writer;
}

JournalWriter::JournalWriter(const QString& path, std::unique_ptr<QLockFile> lock)
    : m_path(path), m_lock(std::move(lock))
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(WriteDelayMs);
    connect(&m_delay, &QTimer::timeout, this, &JournalWriter::StartWrite);
}

JournalWriter::~JournalWriter()
{
    if (m_write.valid())
        m_write.wait();
}

void JournalWriter::Append(const QByteArray& record)
{
    m_pending.append(record);
    // A running timer is not restarted, so steady edits cannot keep putting the write off.
    if (!m_write.valid() && !m_delay.isActive())
        m_delay.start();
}

void JournalWriter::StartWrite()
{
    if (m_write.valid() || m_pending.isEmpty() || !m_file.isOpen())
        return;
    m_writing = std::exchange(m_pending, QByteArray());
    const quint64 number = ++m_writeNumber;
    m_write = std::async(std::launch::async, [this, number] {
        const bool written = m_file.write(m_writing) == m_writing.size() && SyncToDisk(m_file);
        QMetaObject::invokeMethod(
            this, [this, number] { WriteFinished(number); }, Qt::QueuedConnection);
        return written;
    });
}

bool JournalWriter::FinishWrite()
{
    if (!m_write.valid())
        return true;
    const bool written = m_write.get();
    if (written) {
        m_writtenSize += m_writing.size();
    }
    else {
        // A torn record would hide every record after it.
        m_file.resize(m_writtenSize);
        // The failed bytes go before newer ones to keep the order: "AB" failed with "C" pending
        // gives "ABC".
        m_file.seek(m_writtenSize);
        m_pending.prepend(m_writing);
    }
    m_writing.clear();
    return written;
}

void JournalWriter::WriteFinished(quint64 number)
{
    // Flush took the result already.
    if (number != m_writeNumber || !m_write.valid())
        return;
    if (FinishWrite())
        StartWrite();
    // After a failure the retry waits for the timer instead of looping at once.
    if (!m_pending.isEmpty() && !m_write.valid())
        m_delay.start();
}

bool JournalWriter::Flush()
{
    m_delay.stop();
    // A failure here needs no check, as its bytes are pending again and written below.
    FinishWrite();
    if (m_pending.isEmpty())
        return true;
    StartWrite();
    return FinishWrite();
}

void JournalWriter::Remove()
{
    m_delay.stop();
    if (m_write.valid())
        m_write.wait();
    m_file.close();
    RemoveFile(m_path);
    m_lock->unlock();
}
