#include "ModifyForm.h"

#include "BusyCursor.h"
#include "DecimalComma.h"
#include "DialogService.h"
#include "SelectionModification.h"
#include "TStringGrid.h"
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
    case ModifyOperationType::Set:
        break;
    }
    return QStringLiteral("set to");
}

} // namespace

TFormModify::TFormModify(TStringGrid& grid, DialogService& dialogs,
                         std::function<void(const SelectionModification&)> writeCells,
                         QWidget* parent)
    : KeyPreviewDialog(QStringLiteral("FormModify"), QStringLiteral("Modify..."), QSize(283, 39),
                       Qt::Dialog, parent),
      m_grid(grid), m_dialogs(dialogs), m_writeCells(std::move(writeCells))
{
    CreateControls();
}

void TFormModify::CreateControls()
{
    OperationTypeComboBox = new QComboBox(this);
    OperationTypeComboBox->setObjectName(QStringLiteral("OperationTypeComboBox"));
    OperationTypeComboBox->setGeometry(8, 8, 97, 21);
    OperationTypeComboBox->addItems({QStringLiteral("Multiply by..."),
                                     QStringLiteral("Divide by..."), QStringLiteral("Set to...")});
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
    std::optional<std::string> valueText = EncodeWin1252(ValueLabeledEdit->text());
    if (valueText)
        valueText = WithDecimalPoint(*valueText);
    const std::optional<long double> value =
        valueText ? ReadModifyValue(*valueText, operation) : std::nullopt;
    if (!value) {
        RefuseValue(QStringLiteral("Wrong value!"));
        return;
    }
    const std::optional<SelectionModification> modification = [&] {
        const BusyCursor busy(this);
        std::optional<SelectionModification> computed =
            SelectionModification::Compute(m_grid.Data(), m_grid.Selection(), operation, *value);
        if (computed)
            m_writeCells(*computed);
        return computed;
    }();
    if (!modification) {
        RefuseValue(QStringLiteral("Result out of range!"));
        return;
    }
    if (modification->ModifiedCount() < modification->VisitedCount()) {
        m_dialogs.MessageDlg(QStringLiteral("Only %1 of %2 cells modified!")
                                 .arg(modification->ModifiedCount())
                                 .arg(modification->VisitedCount()),
                             TMsgDlgType::mtInformation, mbOK);
    }
    const long long count = modification->ModifiedCount();
    m_summary = QStringLiteral("%1: %2 %3 %4 %5")
                    .arg(SelectedColumnsName())
                    .arg(count)
                    .arg(count == 1 ? QStringLiteral("cell") : QStringLiteral("cells"))
                    .arg(OperationDone(operation), DecodeWin1252(*valueText).trimmed());
    done(mrOk);
}

QString TFormModify::SelectedColumnsName() const
{
    const TGridRect selection = m_grid.Selection();
    if (selection.Left != selection.Right)
        return QStringLiteral("%1 columns").arg(selection.Right - selection.Left + 1);
    // Row 0 holds the column numbers; a header row of names comes after it.
    const int headerRow = m_grid.FixedRows() - 1;
    const QString name = headerRow > 0
                             ? DecodeWin1252(m_grid.Cells(selection.Left, headerRow)).trimmed()
                             : QString();
    if (!name.isEmpty())
        return name;
    return QStringLiteral("Column %1").arg(DecodeWin1252(m_grid.Cells(selection.Left, 0)));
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
