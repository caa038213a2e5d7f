/*
 * Asks for a row number and checks it inside the dialog. SetLastRow belongs before the dialog is
 * shown, since it sets the upper limit that both the label and the check use. The Ok button reads
 * the box: a refused entry leaves a message and the dialog open, an accepted one is stored and
 * ends the dialog with mrOk.
 */
#include "GoToRowForm.h"

#include "DecimalComma.h"
#include "DialogService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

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
    // Lets Alt+R, from the "&Row" of the label, move the focus to the box.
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
    // "12,0" is the row "12.0" is; "1,5" is no row, as "1.5" is none.
    const QString text =
        QString::fromStdString(WithDecimalPoint(RowEdit->text().trimmed().toStdString()));
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    // Words such as "inf" and "nan" also convert to a double; they get this message instead of the
    // one about a missing row.
    if (!isNumber || !std::isfinite(number)) {
        Refuse(QStringLiteral("Type a row number from 1 to %1.").arg(m_lastRow));
        return;
    }
    // 1.5 differs from its floor, 1, and is refused, while 12.0 passes.
    if (number < 1 || number > m_lastRow || number != std::floor(number)) {
        Refuse(QStringLiteral("There is no row %1: the rows go from 1 to %2.")
                   .arg(text)
                   .arg(m_lastRow));
        return;
    }
    // Whole and at most m_lastRow by now, so the cast is exact.
    m_rowNumber = static_cast<int>(number);
    done(mrOk);
}

void TFormGoToRow::Refuse(const QString& message)
{
    MessageLabel->setText(message);
    RowEdit->setFocus();
    RowEdit->selectAll();
}

void TFormGoToRow::showEvent(QShowEvent* event)
{
    KeyPreviewDialog::showEvent(event);
    RowEdit->setFocus();
    // The box keeps its text between showings; selected, it is replaced by what is typed next.
    RowEdit->selectAll();
}
