#include "ModifyForm.h"

#include "DesignFont.h"
#include "DialogService.h"
#include "NumericText.h"
#include "SelectionModification.h"
#include "SystemColors.h"
#include "TStringGrid.h"
#include "Win1252.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace {

constexpr char EnterKey = '\r';
constexpr char EscapeKey = '\x1b';
constexpr int LabelSpacing = 8;

// The character a key press types, as the dialog's key handler sees it; 0
// for keys that type none (arrows, function keys) or none in 7-bit ASCII.
// Both Enter keys type a carriage return, whatever text the platform reports.
char TypedCharacter(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return EnterKey;
    case Qt::Key_Escape:
        return EscapeKey;
    default:
        break;
    }
    const QString text = event.text();
    if (text.size() != 1 || text.at(0).unicode() >= 0x80)
        return 0;
    return static_cast<char>(text.at(0).unicode());
}

} // namespace

TFormModify::TFormModify(TStringGrid& grid, DialogService& dialogs,
                         std::function<void()> onCellsModified, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_grid(grid), m_dialogs(dialogs), m_onCellsModified(std::move(onCellsModified))
{
    setObjectName(QStringLiteral("FormModify"));
    setWindowTitle(QStringLiteral("Modify..."));
    setFont(DesignFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, SystemColors::clBtnFace());
    setPalette(colours);
    setFixedSize(283, 39);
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

    for (QWidget* control :
         {static_cast<QWidget*>(OperationTypeComboBox), static_cast<QWidget*>(ValueLabeledEdit),
          static_cast<QWidget*>(OkButton)})
        control->installEventFilter(this);
}

bool TFormModify::IsNumber(std::string_view text) const
{
    return NumericText::IsNumber(text);
}

bool TFormModify::IsPercent(std::string_view text) const
{
    return NumericText::IsPercent(text);
}

std::string_view TFormModify::NumberPart(std::string_view text) const
{
    return NumericText::NumberPart(text);
}

void TFormModify::OkButtonClick()
{
    const auto operation = static_cast<ModifyOperationType>(OperationTypeComboBox->currentIndex());
    const std::optional<std::string> valueText = EncodeWin1252(ValueLabeledEdit->text());
    const std::optional<long double> value =
        valueText ? ReadModifyValue(*valueText, operation) : std::nullopt;
    if (!value) {
        RefuseValue(QStringLiteral("Wrong value!"));
        return;
    }
    const std::optional<SelectionModification> modification =
        SelectionModification::Compute(m_grid.Data(), m_grid.Selection(), operation, *value);
    if (!modification) {
        RefuseValue(QStringLiteral("Result out of range!"));
        return;
    }
    modification->WriteTo(m_grid);
    if (modification->ModifiedCount() > 0 && m_onCellsModified)
        m_onCellsModified();
    if (modification->ModifiedCount() < modification->VisitedCount()) {
        m_dialogs.MessageDlg(QStringLiteral("Only %1 of %2 cells modified!")
                                 .arg(modification->ModifiedCount())
                                 .arg(modification->VisitedCount()),
                             TMsgDlgType::mtInformation, mbOK);
    }
    done(mrOk);
}

void TFormModify::RefuseValue(const QString& message)
{
    m_dialogs.MessageDlg(message, TMsgDlgType::mtError, mbOK);
    ValueLabeledEdit->setFocus();
}

void TFormModify::reject()
{
    done(mrCancel);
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

bool TFormModify::PreviewKeyPress(const QKeyEvent& event)
{
    char key = TypedCharacter(event);
    if (key == 0)
        return false;
    FormKeyPress(key);
    return key == 0;
}

bool TFormModify::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return PreviewKeyPress(*static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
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

void TFormModify::showEvent(QShowEvent* event)
{
    // QDialog centres itself only until it has been moved; this form is
    // centred over the main window every time it is shown.
    if (const QWidget* mainWindow = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(mainWindow->window()->frameGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}
