#include "EditForm.h"

#include "DialogService.h"
#include "EncodeCellText.h"
#include "LongTextEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace {

// From this length on a line edit costs a noticeable time at every key.
constexpr qsizetype LongTextLength = 65536;

const QSize ShortTextSize(225, 28);
const QSize LongTextSize(480, 300);
const QRect ShortTextOkButton(160, 5, 57, 17);
const QRect LongTextOkButton(415, 278, 57, 17);

} // namespace

TFormEdit::TFormEdit(DialogService& dialogs, QWidget* parent)
    : KeyPreviewDialog(QStringLiteral("FormEdit"), QStringLiteral(" Edit Cell..."), ShortTextSize,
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

    LongValueEdit = new LongTextEdit(this);
    LongValueEdit->setObjectName(QStringLiteral("LongValueEdit"));
    LongValueEdit->setGeometry(8, 3, 464, 268);
    LongValueEdit->hide();

    OkButton = new QPushButton(QStringLiteral("Ok"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setGeometry(ShortTextOkButton);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &TFormEdit::OkButtonClick);

    PreviewKeysOf({ValueEdit, LongValueEdit, OkButton});
}

QString TFormEdit::Value() const
{
    return ShowsLongText() ? LongValueEdit->Text() : ValueEdit->text();
}

void TFormEdit::SetValue(const QString& text)
{
    ShowText(text);
    m_selectAll = true;
}

void TFormEdit::StartWith(const QString& text)
{
    ShowText(text);
    m_selectAll = false;
}

void TFormEdit::ShowText(const QString& text)
{
    const bool isLong = text.size() >= LongTextLength;
    // The hidden editor is emptied, so that it holds no copy of a long text.
    ValueEdit->setText(isLong ? QString() : text);
    LongValueEdit->SetText(isLong ? text : QString());
    ValueEdit->setVisible(!isLong);
    LongValueEdit->setVisible(isLong);
    OkButton->setGeometry(isLong ? LongTextOkButton : ShortTextOkButton);
    setFixedSize(isLong ? LongTextSize : ShortTextSize);
}

bool TFormEdit::ShowsLongText() const
{
    return !LongValueEdit->isHidden();
}

void TFormEdit::OkButtonClick()
{
    // A tab, line end or Ctrl+Z stored in a cell would split or cut the table
    // when the file is read again, and a character with no byte would be lost.
    if (!EncodeCellText(Value())) {
        m_dialogs.MessageDlg(UnstorableTextMessage(), TMsgDlgType::mtError, mbOK);
        if (ShowsLongText())
            LongValueEdit->setFocus();
        else
            ValueEdit->setFocus();
        return;
    }
    done(mrOk);
}

void TFormEdit::FormShow()
{
    if (ShowsLongText()) {
        LongValueEdit->setFocus();
        LongValueEdit->moveCursor(QTextCursor::End);
        if (m_selectAll)
            LongValueEdit->selectAll();
        return;
    }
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
    if (visible && !m_selectAll && !ShowsLongText())
        ValueEdit->end(false);
}

void TFormEdit::showEvent(QShowEvent* event)
{
    KeyPreviewDialog::showEvent(event);
    FormShow();
}
