#include "ModifyForm.h"

#include "BusyCursor.h"
#include "DialogService.h"
#include "EncodeCellText.h"
#include "SelectionModification.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace {

constexpr int LabelSpacing = 8;

} // namespace

TFormModify::TFormModify(DialogService& dialogs, QWidget* parent)
    : KeyPreviewDialog(QStringLiteral("FormModify"), QStringLiteral("Modify..."), QSize(283, 39),
                       Qt::Dialog, parent),
      m_dialogs(dialogs)
{
    CreateControls();
}

void TFormModify::SetSelection(const GridData& cells, const TGridRect& selection)
{
    m_cells = &cells;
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
    const std::optional<std::string> valueText = EncodeCellText(ValueLabeledEdit->text());
    const std::optional<long double> value =
        valueText ? ReadModifyValue(*valueText, operation) : std::nullopt;
    if (!value) {
        RefuseValue(QStringLiteral("Wrong value!"));
        return;
    }
    m_edit = [&]() -> std::optional<CellEdit> {
        const BusyCursor busy(this);
        const std::optional<SelectionModification> computed =
            SelectionModification::Compute(*m_cells, m_selection, operation, *value);
        if (!computed)
            return std::nullopt;
        return CellEdits::Modify(*m_cells, m_selection, *computed);
    }();
    if (!m_edit) {
        RefuseValue(QStringLiteral("Result out of range!"));
        return;
    }
    done(mrOk);
}

void TFormModify::RefuseValue(const QString& message)
{
    m_dialogs.MessageDlg(message, TMsgDlgType::mtError, mbOK);
    ValueLabeledEdit->setFocus();
}

void TFormModify::FormKeyPress(char& key)
{
    if (key == EscapeKey) {
        done(mrCancel);
    }
    else if (key == EnterKey) {
        key = 0;
        OkButton->click();
    }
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
