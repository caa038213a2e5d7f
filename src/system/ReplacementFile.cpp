#include "ReplacementFile.h"

#include "SideFileNames.h"
#include "SystemCalls.h"

#include <QStringList>
#include <functional>
#include <utility>

namespace {

// Names taken by other programs' files, or by replacements being written by
// another save, are passed over.
constexpr int NameAttempts = 100;

// Replacements that a killed save left behind; one that a save still writes
// is held and stays.
void RemoveLeftOvers(const QString& folder)
{
    const QString prefix = SideFileNames::NewContentPrefix();
    for (const QString& name : NamesBeginningWith(folder, prefix))
        RemoveUnheld(folder + QLatin1Char('/') + name);
}

} // namespace

ReplacementFile::ReplacementFile(QString target) : m_target(std::move(target)) {}

ReplacementFile::~ReplacementFile()
{
    Remove();
}

bool ReplacementFile::Open()
{
    const QString folder = SideFileNames::FolderOf(m_target);
    RemoveLeftOvers(folder);
    if (CreateUnnamedFile(m_file, folder)) {
        m_unnamed = true;
        if (HoldAgainstRemoval(m_file))
            return true;
        m_file.close();
        return false;
    }
    // Should another save take the new file for a left-over before it is
    // held, this one fails when it renames it, and the target stays whole.
    return TakeFreeName([this](const QString& path) {
        return CreateNewFile(m_file, path) && HoldAgainstRemoval(m_file);
    });
}

bool ReplacementFile::TakeFreeName(const std::function<bool(const QString&)>& create)
{
    const QString folder = SideFileNames::FolderOf(m_target);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QString path = SideFileNames::RandomPath(folder, SideFileNames::NewContentPrefix());
        if (create(path)) {
            m_path = path;
            return true;
        }
        if (!StatusOf(path)) // not a name taken: the folder refuses
            return false;
    }
    return false;
}

bool ReplacementFile::Commit()
{
    if (!m_file.isOpen())
        return false;
    const bool written = m_file.error() == QFileDevice::NoError && SyncToDisk(m_file) &&
                         (!m_unnamed || TakeFreeName([this](const QString& path) {
                             return NameUnnamedFile(m_file, path);
                         }));
    if (!written || !RenameOverAndClose(m_file, m_path, m_target)) {
        Remove();
        return false;
    }
    m_path.clear();
    return true;
}

void ReplacementFile::Remove()
{
    m_file.close(); // an unnamed file goes with it
    if (m_path.isEmpty())
        return;
    RemoveFile(m_path);
    m_path.clear();
}
