/*
 * Declares the Qt implementation of DialogService, whose requests share one parent window.
 */
#pragma once

#include "DialogService.h"

class QWidget;

// Shows real Qt dialogs, parented to the given window.
class QtDialogService : public DialogService {
public:
    explicit QtDialogService(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    using DialogService::MessageDlg;
    // The using-declaration keeps the base's MessageDlg overloads callable, which this override
    // would otherwise hide.
    int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                   TMsgDlgBtn defaultButton) override;
    bool ExecuteOpen(TOpenDialog& dialog) override;
    bool ExecuteSave(TSaveDialog& dialog) override;
    bool ExecuteFont(TFontDialog& dialog) override;
    bool ExecuteFolder(const QString& title, QString& folder) override;
    int ShowModal(QDialog& form) override;

private:
    // Not owned; read at each request, so SetParent affects only dialogs opened later.
    QWidget* m_parent;
};
