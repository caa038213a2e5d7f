#pragma once

#include "KeyPreviewDialog.h"
#include "ValueCondition.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Filter by Value dialog: a comparison and a value for one column's
// cells. It keeps its comparison and value from one use to the next. Its
// result is mrOk once the value can be stored in a cell (or is not needed),
// or mrCancel (Cancel, Escape or the close box).
class TFormFilterByValue : public KeyPreviewDialog {
    Q_OBJECT

public:
    explicit TFormFilterByValue(QWidget* parent = nullptr);

    // The column the next use sets a condition on, with its title, and the
    // condition it has now, shown to be changed.
    void SetColumn(int col, const QString& title, const ValueCondition* condition);
    // The condition chosen; valid after the dialog ended with mrOk.
    const std::optional<ValueCondition>& Condition() const { return m_condition; }

    // Closes the dialog with mrOk when the value will do; otherwise says why
    // in the dialog, which stays open.
    void OkButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void ComparisonChanged();
    void Refuse(const QString& message);

    int m_col = 0;
    std::optional<ValueCondition> m_condition;

    QLabel* ColumnLabel = nullptr;
    QComboBox* ComparisonComboBox = nullptr;
    QLineEdit* ValueEdit = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* MessageLabel = nullptr;
};

// The condition as the status bar names it: "Level ≥ 5", "Name contains
// wolf", "Note is empty".
QString ConditionText(const QString& columnTitle, const ValueCondition& condition);
