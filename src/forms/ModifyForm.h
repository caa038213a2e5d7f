#pragma once

#include "CellEdit.h"
#include "GridTypes.h"
#include "KeyPreviewDialog.h"
#include "ShownTable.h"

#include <QString>
#include <optional>

class DialogService;
class QComboBox;
class QLineEdit;
class QPushButton;

// The Modify dialog: multiplies, divides, sets, adds to or subtracts from
// every numeric cell of a selection in one step. It lives hidden for the program's life and keeps
// its operation and value text from one use to the next. Its result is mrOk
// once it has computed the edit and mrCancel on Escape or the close box.
class TFormModify : public KeyPreviewDialog {
    Q_OBJECT

public:
    // Asks every message through dialogs.
    explicit TFormModify(DialogService& dialogs, QWidget* parent = nullptr);

    // The cells as shown and the selection the next use works on; the
    // view's table and rows must outlive it.
    void SetSelection(const ShownTable& cells, const TGridRect& selection);
    // The operation over the selection. Refuses a wrong value and a result
    // out of range with an error box, staying open; otherwise computes the
    // edit and closes with mrOk.
    void OkButtonClick();
    // The edit of the last use that closed with mrOk, given out once.
    std::optional<CellEdit> TakeEdit();
    // What that edit changes, for the status bar: "Hit points: 12 cells
    // multiplied by 1.5".
    QString Summary() const { return m_summary; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void FormKeyPress(char& key) override;

private:
    void CreateControls();
    void RefuseValue(const QString& message);
    // The selected column's name from the header row above the data, its
    // number without one, or how many columns are selected.
    QString SelectedColumnsName() const;
    // A cell as the user finds it: "Hit points of Bear (row 2, column 3)".
    QString CellName(TGridCoord cell) const;

    DialogService& m_dialogs;
    std::optional<ShownTable> m_cells;
    TGridRect m_selection;
    std::optional<CellEdit> m_edit;
    QString m_summary;

    QComboBox* OperationTypeComboBox = nullptr;
    QLineEdit* ValueLabeledEdit = nullptr;
    QPushButton* OkButton = nullptr;
};
