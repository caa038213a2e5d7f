/*
 * Overrides accept so that the folder is checked before QFileDialog's own acceptance, and so
 * before its overwrite question.
 */
#include "SaveFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

SaveFileDialog::SaveFileDialog(QWidget* parent, bool folderMustExist)
    : QFileDialog(parent, QStringLiteral("Save As")), m_folderMustExist(folderMustExist)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
}

bool SaveFileDialog::IsInExistingFolder(const QString& fileName)
{
    // absolutePath drops the last part of the name: for "/a/b/c.txt" the test is whether "/a/b" is
    // a directory.
    return QFileInfo(QFileInfo(fileName).absolutePath()).isDir();
}

void SaveFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (m_folderMustExist && !files.isEmpty() && !IsInExistingFolder(files.constFirst())) {
        QMessageBox::warning(
            this, windowTitle(),
            QDir::toNativeSeparators(QFileInfo(files.constFirst()).absolutePath()) +
                QStringLiteral("\nThe folder does not exist.\nCheck the name "
                               "and try again."));
        // Returning without the base call keeps the dialog open.
        return;
    }
    QFileDialog::accept();
}
