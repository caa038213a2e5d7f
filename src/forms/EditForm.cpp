#include "EditForm.h"

#include "DialogService.h"
#include "EncodeCellText.h"

#include <QLineEdit>
#include <QPushButton>
#include <limits>

TFormEdit::TFormEdit(DialogService& dialogs, QWidget* parent)
    : KeyPreviewDialog(QStringLiteral("FormEdit"), QStringLiteral(" Edit Cell..."), QSize(225, 28),
                       Qt::Tool, parent),
      m_dialogs(dialogs)
{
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

    PreviewKeysOf({ValueEdit, OkButton});
}

QString TFormEdit::Value() const
{
    return ValueEdit->text();
}

void TFormEdit::SetValue(const QString& text)
{
    ValueEdit->setText(text);
    m_selectAll = true;
}

void TFormEdit::StartWith(const QString& text)
{
    ValueEdit->setText(text);
    m_selectAll = false;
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

void TFormEdit::FormShow()
{
    ValueEdit->setFocus();
    ValueEdit->end(false);
    if (m_selectAll)
        ValueEdit->selectAll();
}

void TFormEdit::setVisible(bool visible)
{
    KeyPreviewDialog::setVisible(visible);
    // A dialog being shown gives its edit box the focus as Tab would, which
    // selects the whole text.
    if (visible && !m_selectAll)
        ValueEdit->end(false);
}

void TFormEdit::FormKeyPress(char& key)
{
    if (key == EscapeKey) {
        key = 0;
        done(mrCancel);
    }
}

void TFormEdit::showEvent(QShowEvent* event)
{
    KeyPreviewDialog::showEvent(event);
    FormShow();
}
