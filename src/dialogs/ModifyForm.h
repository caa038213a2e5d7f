#pragma once

#include <QDialog>
#include <functional>
#include <string_view>

class DialogService;
class QComboBox;
class QLineEdit;
class QPushButton;
class TStringGrid;

// The Modify dialog: multiplies, divides or sets every numeric cell of the
// grid's selection in one step. It lives hidden for the program's life and
// keeps its operation and value text from one use to the next. Its result is
// mrOk after a completed operation and mrCancel on Escape or the close box.
class TFormModify : public QDialog {
    Q_OBJECT

public:
    // Works on the grid's selection and cells; asks every message through
    // dialogs; calls onCellsModified after an operation that wrote a cell.
    TFormModify(TStringGrid& grid, DialogService& dialogs, std::function<void()> onCellsModified,
                QWidget* parent = nullptr);

    // The numeric cell text rule, for callers of the form.
    bool IsNumber(std::string_view text) const;
    bool IsPercent(std::string_view text) const;
    std::string_view NumberPart(std::string_view text) const;

    // The operation over the grid's selection. Refuses a wrong value and a
    // result out of range with an error box, changing nothing and staying
    // open; otherwise writes every numeric cell, reports skipped cells, and
    // closes with mrOk.
    void OkButtonClick();

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    // Sees every character typed in the dialog before the focused control.
    void FormKeyPress(char& key);
    // True when the key press was consumed.
    bool PreviewKeyPress(const QKeyEvent& event);
    void RefuseValue(const QString& message);

    TStringGrid& m_grid;
    DialogService& m_dialogs;
    std::function<void()> m_onCellsModified;

    QComboBox* OperationTypeComboBox = nullptr;
    QLineEdit* ValueLabeledEdit = nullptr;
    QPushButton* OkButton = nullptr;
};
