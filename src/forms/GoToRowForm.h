#pragma once

#include "KeyPreviewDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The Go to Row dialog: asks for a row number as the table's first column
// shows it (data rows counted from 1). Its result is mrOk once the number is
// in range, or mrCancel (Cancel, Escape or the close box).
class TFormGoToRow : public KeyPreviewDialog {
    Q_OBJECT

public:
    explicit TFormGoToRow(QWidget* parent = nullptr);

    // Rows 1 to lastRow can be chosen; clears the message of a previous try.
    void SetLastRow(int lastRow);
    // The chosen row; valid after the dialog ended with mrOk.
    int RowNumber() const { return m_rowNumber; }

    // Closes the dialog with mrOk when the box holds a row number in range;
    // otherwise says why in the dialog, which stays open.
    void OkButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void Refuse(const QString& message);

    int m_lastRow = 1;
    int m_rowNumber = 0;

    QLabel* RowLabel = nullptr;
    QLineEdit* RowEdit = nullptr;
    QLabel* MessageLabel = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
