#include "EditForm.h"

#include "DesignFont.h"
#include "DialogService.h"
#include "EncodeCellText.h"
#include "SystemColors.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace {

constexpr char EscapeKey = '\x1b';

// The character a key press types, as the dialog's key handler sees it; 0
// for keys that type none (arrows, function keys) or none in 7-bit ASCII.
char TypedCharacter(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.size() != 1 || text.at(0).unicode() >= 0x80)
        return 0;
    return static_cast<char>(text.at(0).unicode());
}

} // namespace

TFormEdit::TFormEdit(DialogService& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FormEdit"));
    setWindowTitle(QStringLiteral(" Edit Cell..."));
    setFont(DesignFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, SystemColors::clBtnFace());
    setPalette(colours);
    setFixedSize(225, 28);
    CreateControls();
}

void TFormEdit::CreateControls()
{
    ValueEdit = new QLineEdit(QStringLiteral("ValueEdit"), this);
    ValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    ValueEdit->setGeometry(8, 3, 137, 21);
    // Cells may be longer than a line edit's default limit, which would cut them.
    ValueEdit->setMaxLength(std::numeric_limits<int>::max());

    OkButton = new QPushButton(QStringLiteral("Ok"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setGeometry(160, 5, 57, 17);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &TFormEdit::OkButtonClick);

    ValueEdit->installEventFilter(this);
    OkButton->installEventFilter(this);
}

QString TFormEdit::Value() const
{
    return ValueEdit->text();
}

void TFormEdit::SetValue(const QString& text)
{
    ValueEdit->setText(text);
}

void TFormEdit::OkButtonClick()
{
    // A tab, line end or Ctrl+Z stored in a cell would split or cut the table
    // when the file is read again, and a character with no byte would be lost.
    if (!EncodeCellText(ValueEdit->text())) {
        m_dialogs.MessageDlg(
            QStringLiteral("Text contains characters that cannot be stored in the table!"),
            TMsgDlgType::mtError, mbOK);
        ValueEdit->setFocus();
        return;
    }
    done(mrOk);
}

void TFormEdit::reject()
{
    done(mrCancel);
}

void TFormEdit::FormShow()
{
    ValueEdit->setFocus();
    ValueEdit->end(false);
    ValueEdit->selectAll();
}

void TFormEdit::FormKeyPress(char& key)
{
    if (key == EscapeKey) {
        key = 0;
        done(mrCancel);
    }
}

bool TFormEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        char key = TypedCharacter(*static_cast<QKeyEvent*>(event));
        if (key != 0) {
            FormKeyPress(key);
            if (key == 0)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormEdit::CentreOverMainWindow()
{
    const QWidget* owner = parentWidget();
    if (owner == nullptr)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(owner->window()->frameGeometry().center());
    move(frame.topLeft());
}

void TFormEdit::showEvent(QShowEvent* event)
{
    CentreOverMainWindow();
    QDialog::showEvent(event);
    FormShow();
}
