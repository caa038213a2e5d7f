#pragma once

#include "KeyPreviewDialog.h"

#include <QString>
#include <functional>

class DialogService;
class SelectionModification;
class QComboBox;
class QLineEdit;
class QPushButton;
class TStringGrid;

// The Modify dialog: multiplies, divides or sets every numeric cell of the
// grid's selection in one step. It lives hidden for the program's life and
// keeps its operation and value text from one use to the next. Its result is
// mrOk after a completed operation and mrCancel on Escape or the close box.
class TFormModify : public KeyPreviewDialog {
    Q_OBJECT

public:
    // Works on the grid's selection and cells; asks every message through
    // dialogs; hands every computed operation to writeCells, which writes it.
    TFormModify(TStringGrid& grid, DialogService& dialogs,
                std::function<void(const SelectionModification&)> writeCells,
                QWidget* parent = nullptr);

    // The operation over the grid's selection. Refuses a wrong value and a
    // result out of range with an error box, changing nothing and staying
    // open; otherwise has every numeric cell written, reports skipped cells, and
    // closes with mrOk.
    void OkButtonClick();
    // What the last completed operation changed, for the status bar: "Hit
    // points: 12 cells multiplied by 1.5".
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

    TStringGrid& m_grid;
    DialogService& m_dialogs;
    std::function<void(const SelectionModification&)> m_writeCells;
    QString m_summary;

    QComboBox* OperationTypeComboBox = nullptr;
    QLineEdit* ValueLabeledEdit = nullptr;
    QPushButton* OkButton = nullptr;
};
