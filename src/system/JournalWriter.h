#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <future>
#include <memory>

class QLockFile;

// Writes a recovery journal without making the window wait for the disk:
// what is appended is written and synced on a thread of its own within
// about a second, appends that come meanwhile joined into one write, never
// more than one write at a time. A failed write is cut off the journal and
// tried again. The writer holds the journal's lock while it lives.
class JournalWriter : public QObject {
    Q_OBJECT

public:
    // Claims the lock of a new journal at path and begins it with start;
    // nullptr when the journal cannot be made.
    static std::unique_ptr<JournalWriter> Create(const QString& path, QByteArray start);
    // Waits for a write under way; what was not written yet is lost, the
    // journal stays.
    ~JournalWriter() override;

    const QString& Path() const { return m_path; }
    void Append(const QByteArray& record);
    // Writes and syncs everything appended before returning.
    bool Flush();
    // Deletes the journal and its lock.
    void Remove();

private:
    JournalWriter(const QString& path, std::unique_ptr<QLockFile> lock);
    void StartWrite();
    // The write under way has ended: cuts a failed one off the journal, and
    // keeps its bytes to try again.
    bool FinishWrite();
    // Write number `number` has ended on the writer's thread.
    void WriteFinished(quint64 number);

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QFile m_file;
    QByteArray m_pending;
    QByteArray m_writing;
    std::future<bool> m_write;
    quint64 m_writeNumber = 0; // of the last write begun
    qint64 m_writtenSize = 0;  // the journal's bytes known to be whole on disk
    QTimer m_delay;
};
