#pragma once

#include <QFileDialog>

// Qt's file dialog for saving that can insist on an existing folder: a name
// in a folder that does not exist is refused with a message, and the dialog
// stays open.
class SaveFileDialog : public QFileDialog {
    Q_OBJECT

public:
    SaveFileDialog(QWidget* parent, bool folderMustExist);

    // True when the folder that would hold the file fileName exists.
    static bool IsInExistingFolder(const QString& fileName);

    void accept() override;

private:
    bool m_folderMustExist;
};
