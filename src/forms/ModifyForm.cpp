#include "ModifyForm.h"

#include "BusyCursor.h"
#include "ColumnTitle.h"
#include "DecimalComma.h"
#include "DialogService.h"
#include "EncodeCellText.h"
#include "GridData.h"
#include "SelectionModification.h"
#include "StatusTexts.h"
#include "Win1252.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace {

constexpr int LabelSpacing = 8;

// The characters a number or percent value can start with.
bool StartsValue(char key)
{
    return (key >= '0' && key <= '9') || key == '+' || key == '-' || key == '.' || key == ',' ||
           key == '%';
}

QString OperationDone(ModifyOperationType operation)
{
    switch (operation) {
    case ModifyOperationType::Multiply:
        return QStringLiteral("multiplied by");
    case ModifyOperationType::Divide:
        return QStringLiteral("divided by");
    case ModifyOperationType::Add:
        return QStringLiteral("increased by");
    case ModifyOperationType::Subtract:
        return QStringLiteral("decreased by");
    case ModifyOperationType::Set:
        break;
    }
    return QStringLiteral("set to");
}

} // namespace

TFormModify::TFormModify(DialogService& dialogs, QWidget* parent)
    : KeyPreviewDialog(QStringLiteral("FormModify"), QStringLiteral("Modify..."), QSize(283, 39),
                       Qt::Dialog, parent),
      m_dialogs(dialogs)
{
    CreateControls();
}

void TFormModify::SetSelection(const ShownTable& cells, const TGridRect& selection)
{
    m_cells = cells;
    m_selection = selection;
    m_edit.reset();
}

std::optional<CellEdit> TFormModify::TakeEdit()
{
    return std::exchange(m_edit, std::nullopt);
}

void TFormModify::CreateControls()
{
    OperationTypeComboBox = new QComboBox(this);
    OperationTypeComboBox->setObjectName(QStringLiteral("OperationTypeComboBox"));
    OperationTypeComboBox->setGeometry(8, 8, 97, 21);
    OperationTypeComboBox->addItems({QStringLiteral("Multiply by..."),
                                     QStringLiteral("Divide by..."), QStringLiteral("Set to..."),
                                     QStringLiteral("Add"), QStringLiteral("Subtract")});
    OperationTypeComboBox->setCurrentIndex(static_cast<int>(ModifyOperationType::Multiply));

    ValueLabeledEdit = new QLineEdit(QStringLiteral("2"), this);
    ValueLabeledEdit->setObjectName(QStringLiteral("ValueLabeledEdit"));
    ValueLabeledEdit->setGeometry(144, 8, 49, 21);

    auto* valueLabel = new QLabel(QStringLiteral("value"), this);
    valueLabel->setObjectName(QStringLiteral("ValueLabel"));
    valueLabel->adjustSize();
    const QRect edit = ValueLabeledEdit->geometry();
    valueLabel->move(edit.left() - LabelSpacing - valueLabel->width(),
                     edit.top() + (edit.height() - valueLabel->height()) / 2);

    OkButton = new QPushButton(QStringLiteral("Ok"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setGeometry(208, 11, 65, 17);
    // Enter reaches the operation through the key handler only.
    OkButton->setAutoDefault(false);
    OkButton->setDefault(false);
    connect(OkButton, &QPushButton::clicked, this, &TFormModify::OkButtonClick);

    PreviewKeysOf({OperationTypeComboBox, ValueLabeledEdit, OkButton});
}

void TFormModify::OkButtonClick()
{
    const auto operation = static_cast<ModifyOperationType>(OperationTypeComboBox->currentIndex());
    std::optional<std::string> valueText = EncodeCellText(ValueLabeledEdit->text());
    if (valueText)
        valueText = WithDecimalPoint(*valueText);
    const std::optional<long double> value =
        valueText ? ReadModifyValue(*valueText, operation) : std::nullopt;
    if (!value) {
        RefuseValue(QStringLiteral("Wrong value!"));
        return;
    }
    TGridCoord outOfRange{-1, -1};
    m_edit = [&]() -> std::optional<CellEdit> {
        const BusyCursor busy(this);
        const std::optional<SelectionModification> computed =
            SelectionModification::Compute(*m_cells, m_selection, operation, *value, &outOfRange);
        if (!computed)
            return std::nullopt;
        return CellEdits::Modify(*m_cells, m_selection, *computed);
    }();
    if (!m_edit) {
        RefuseValue(QStringLiteral("Result out of range at %1!").arg(CellName(outOfRange)));
        return;
    }
    const long long count = m_edit->written;
    m_summary = QStringLiteral("%1: %2 %3 %4")
                    .arg(SelectedColumnsName(), Counted(count, "cell", "cells"),
                         OperationDone(operation), DecodeWin1252(*valueText).trimmed());
    done(mrOk);
}

QString TFormModify::SelectedColumnsName() const
{
    const TGridRect& selection = m_selection;
    if (selection.Left != selection.Right)
        return QStringLiteral("%1 columns").arg(selection.Right - selection.Left + 1);
    return ColumnTitle(*m_cells, selection.Left);
}

QString TFormModify::CellName(TGridCoord cell) const
{
    const ShownTable& cells = *m_cells;
    const auto text = [&cells](int col, int row) {
        return DecodeWin1252(cells.Cell(col, row)).trimmed();
    };
    // The numbers the grid shows, after the field's and the row's names where
    // the table has them: the heading above, the first name column.
    const QString place = QStringLiteral("row %1, column %2").arg(text(0, cell.Y), text(cell.X, 0));
    const QString field = cells.FixedRows() > 1 ? text(cell.X, cells.FixedRows() - 1) : QString();
    const QString name = cells.FixedCols() > 1 ? text(1, cell.Y) : QString();
    QString names = field;
    if (!name.isEmpty())
        names += names.isEmpty() ? name : QStringLiteral(" of ") + name;
    return names.isEmpty() ? place : QStringLiteral("%1 (%2)").arg(names, place);
}

void TFormModify::RefuseValue(const QString& message)
{
    m_dialogs.MessageDlg(message, TMsgDlgType::mtError, mbOK);
    ValueLabeledEdit->setFocus();
}

void TFormModify::FormKeyPress(char& key)
{
    // The operation box has the focus first; a value typed there is meant
    // for the value box, not for a search among the operations.
    if (focusWidget() == OperationTypeComboBox && StartsValue(key)) {
        ValueLabeledEdit->setFocus(Qt::OtherFocusReason);
        ValueLabeledEdit->selectAll();
        ValueLabeledEdit->insert(QString(QLatin1Char(key)));
        key = 0;
    }
    else if (key == EscapeKey) {
        done(mrCancel);
    }
    else if (key == EnterKey) {
        key = 0;
        OkButton->click();
    }
}

void TFormModify::showEvent(QShowEvent* event)
{
    KeyPreviewDialog::showEvent(event);
    // The first time, the first control in the tab order has the focus,
    // whatever the window system's activation does; later, wherever it was left.
    if (focusWidget() == nullptr)
        OperationTypeComboBox->setFocus(Qt::OtherFocusReason);
    // The value is kept from the last use, selected: typing replaces it.
    ValueLabeledEdit->selectAll();
}

void TFormModify::keyPressEvent(QKeyEvent* event)
{
    // A key typed into a control was previewed on its way in and comes here
    // only when not consumed; Escape has then already closed the dialog. A key
    // sent to the dialog itself is previewed here. QDialog's own Enter and
    // Escape handling must not act a second time.
    if (isVisible() && PreviewKeyPress(*event))
        return;
    event->ignore();
}
