#pragma once

#include "WhenModal.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

// The real open and save dialogs, driven as a user drives them.

// Presses the save dialog's Save button.
inline void PressSave(QFileDialog& dialog)
{
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
}

// Enters name in the dialog's file name box and presses its Save button.
inline void EnterFileName(QFileDialog& dialog, const QString& name)
{
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
    PressSave(dialog);
}

// File, Open in window with the real file dialog, path typed into it.
inline void OpenThroughRealDialog(QWidget& window, const QString& path)
{
    WhenModal<QFileDialog>(window, [path](QFileDialog& dialog) {
        dialog.selectFile(path);
        static_cast<QDialog&>(dialog).accept(); // accepts the typed file name
    });
    window.findChild<QAction*>(QStringLiteral("OpenMenuItem"))->trigger();
}
