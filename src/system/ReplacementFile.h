#pragma once

#include <QFile>
#include <QString>
#include <functional>

// A new file beside a target that takes the target's place in one step once
// it is complete, so that the target is either wholly old or wholly new.
// Until then, and after a failure, the target is untouched; a replacement
// that is not committed is removed. Where the system allows, the replacement
// has no name until it is committed, so that not even a killed program
// leaves it behind; elsewhere it has a short name of the editor's own
// (SideFileNames), and the next replacement in that folder removes what a
// killed save left.
class ReplacementFile {
public:
    explicit ReplacementFile(QString target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the replacement, with the mode bits of a new file; false when
    // the target's folder cannot take a new file.
    bool Open();
    // Open and written to, unbuffered.
    QFile& File() { return m_file; }
    const QFile& File() const { return m_file; }
    // Puts the written content on the disk and in the target's place; false,
    // and the replacement removed, when that fails.
    bool Commit();

private:
    // Makes a file of a name beside the target that no file has yet, through
    // create, which fails where the name is taken.
    bool TakeFreeName(const std::function<bool(const QString&)>& create);
    void Remove();

    QString m_target;
    QString m_path; // of the replacement while it has a name
    QFile m_file;
    // Without a name until committed, so that a killed program leaves nothing.
    bool m_unnamed = false;
};
