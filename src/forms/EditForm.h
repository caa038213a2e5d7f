#pragma once

#include "KeyPreviewDialog.h"

class DialogService;
class LongTextEdit;
class QLineEdit;
class QPushButton;

// The Edit Cell dialog: one edit box holding the text of a cell and an Ok
// button. A text too long for a line edit to lay out at each key is shown in
// a larger dialog, in a wrapped long-text editor instead. It lives hidden for the program's life
// and stores nothing about the cell; the caller fills the box, shows the dialog modally and reads
// the box back. Its result is mrOk (the Ok button or Enter) or mrCancel (Escape or the close box).
class TFormEdit : public KeyPreviewDialog {
    Q_OBJECT

public:
    // Asks its error message through dialogs.
    explicit TFormEdit(DialogService& dialogs, QWidget* parent = nullptr);

    QString Value() const;
    // Shows the text wholly selected.
    void SetValue(const QString& text);
    // Shows the text with the cursor after it, so that typing goes on.
    void StartWith(const QString& text);

    // Closes the dialog with mrOk when the text can be stored in a cell;
    // otherwise shows an error box and stays open with the text unchanged.
    void OkButtonClick();
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void FormShow();
    void ShowText(const QString& text);
    bool ShowsLongText() const;

    DialogService& m_dialogs;

    QLineEdit* ValueEdit = nullptr;
    LongTextEdit* LongValueEdit = nullptr;
    QPushButton* OkButton = nullptr;
    bool m_selectAll = true;
};
