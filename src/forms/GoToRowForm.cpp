#include "GoToRowForm.h"

#include "DialogService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormGoToRow::TFormGoToRow(QWidget* parent)
    : KeyPreviewDialog(QStringLiteral("FormGoToRow"), QStringLiteral(" Go to Row..."),
                       QSize(250, 84), Qt::Tool, parent)
{
    CreateControls();
}

void TFormGoToRow::CreateControls()
{
    RowLabel = new QLabel(this);
    RowLabel->setObjectName(QStringLiteral("RowLabel"));
    RowLabel->setGeometry(8, 8, 234, 16);

    RowEdit = new QLineEdit(this);
    RowEdit->setObjectName(QStringLiteral("RowEdit"));
    RowEdit->setGeometry(8, 27, 100, 21);
    RowLabel->setBuddy(RowEdit);

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setGeometry(116, 28, 60, 19);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &TFormGoToRow::OkButtonClick);

    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(182, 28, 60, 19);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });

    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setGeometry(8, 54, 234, 26);
    MessageLabel->setWordWrap(true);

    PreviewKeysOf({RowEdit, OkButton, CancelButton});
}

void TFormGoToRow::SetLastRow(int lastRow)
{
    m_lastRow = lastRow;
    RowLabel->setText(QStringLiteral("&Row number (1 to %1):").arg(lastRow));
    MessageLabel->clear();
}

void TFormGoToRow::OkButtonClick()
{
    bool isNumber = false;
    const qlonglong number = RowEdit->text().trimmed().toLongLong(&isNumber);
    if (!isNumber) {
        Refuse(QStringLiteral("Type a row number from 1 to %1.").arg(m_lastRow));
        return;
    }
    if (number < 1 || number > m_lastRow) {
        Refuse(QStringLiteral("There is no row %1: the rows go from 1 to %2.")
                   .arg(number)
                   .arg(m_lastRow));
        return;
    }
    m_rowNumber = static_cast<int>(number);
    done(mrOk);
}

void TFormGoToRow::Refuse(const QString& message)
{
    MessageLabel->setText(message);
    RowEdit->setFocus();
    RowEdit->selectAll();
}

void TFormGoToRow::FormKeyPress(char& key)
{
    if (key == EscapeKey) {
        key = 0;
        done(mrCancel);
    }
}

void TFormGoToRow::showEvent(QShowEvent* event)
{
    KeyPreviewDialog::showEvent(event);
    RowEdit->setFocus();
    RowEdit->selectAll();
}
