#pragma once

#include "DialogService.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Answers the program's modal questions from a queue, in order, and records
// every question asked. An unexpected question is recorded in Errors and
// answered with Cancel.
class ScriptedDialogs : public DialogService {
public:
    enum class Kind { Message, Open, Save, Font, Modal, Folder };

    struct Question {
        Kind kind;
        QString text; // message text, or the file name a file dialog proposed
        TMsgDlgType type = TMsgDlgType::mtError;
        TMsgDlgButtons buttons = 0;
        TMsgDlgBtn defaultButton = mbOK;
        QString folder = {}; // the folder an open dialog starts in
    };

    void AnswerMessage(int result);
    // nullopt cancels the file dialog.
    void AnswerOpen(std::optional<QString> fileName);
    void AnswerSave(std::optional<QString> fileName);
    // nullopt cancels the folder dialog.
    void AnswerFolder(std::optional<QString> folder);
    // The action may change the dialog's font and call its OnApply; its
    // result says OK (true) or Cancel (false).
    void AnswerFont(std::function<bool(TFontDialog&)> action);
    // The action works the form as a user would and returns the modal result.
    void AnswerModal(std::function<int(QDialog&)> action);

    using DialogService::MessageDlg;
    int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                   TMsgDlgBtn defaultButton) override;
    bool ExecuteOpen(TOpenDialog& dialog) override;
    bool ExecuteSave(TSaveDialog& dialog) override;
    bool ExecuteFont(TFontDialog& dialog) override;
    bool ExecuteFolder(const QString& title, QString& folder) override;
    int ShowModal(QDialog& form) override;

    bool AllAnswered() const { return m_answers.empty(); }
    std::vector<Question> Asked;
    QStringList Errors;

    // Texts of the message boxes shown so far.
    QStringList Messages() const;

private:
    struct Answer {
        Kind kind;
        int result = 0;
        std::optional<QString> fileName;
        std::function<bool(TFontDialog&)> font;
        std::function<int(QDialog&)> modal;
    };

    std::optional<Answer> Next(Kind kind);

    std::deque<Answer> m_answers;
};
