/*
 * Lets the user choose a comparison and a value for one column and turns them into a
 * ValueCondition. SetColumn must come before each use: it sets the column and drops the earlier
 * result. OkButtonClick then builds the condition and ends the dialog, or Refuse shows a message
 * and leaves it open. The index of the comparison list is also the index into the Comparisons
 * table, which ties the controls to the enum.
 */
#include "FilterByValueForm.h"

#include "DecimalComma.h"
#include "DialogService.h"
#include "EncodeCellText.h"
#include "NumericText.h"
#include "Win1252.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <array>
#include <utility>

namespace {

// The comparisons by the index of the list, with their captions.
struct ComparisonCaption {
    ValueComparison comparison;
    const char16_t* caption;
};
// The list is filled in this order and its current index is looked up here directly, so entries
// can be moved or added only as whole pairs.
constexpr std::array<ComparisonCaption, 9> Comparisons{{
    {ValueComparison::Equal, u"="},
    {ValueComparison::NotEqual, u"\u2260"},
    {ValueComparison::Less, u"<"},
    {ValueComparison::LessOrEqual, u"\u2264"},
    {ValueComparison::Greater, u">"},
    {ValueComparison::GreaterOrEqual, u"\u2265"},
    {ValueComparison::Contains, u"contains"},
    {ValueComparison::IsEmpty, u"is empty"},
    {ValueComparison::IsNotEmpty, u"is not empty"},
}};

bool NeedsValue(ValueComparison comparison)
{
    return comparison != ValueComparison::IsEmpty && comparison != ValueComparison::IsNotEmpty;
}

QString CaptionOf(ValueComparison comparison)
{
    for (const ComparisonCaption& entry : Comparisons) {
        if (entry.comparison == comparison)
            return QString::fromUtf16(entry.caption);
    }
    return {};
}

} // namespace

TFormFilterByValue::TFormFilterByValue(QWidget* parent)
    : KeyPreviewDialog(QStringLiteral("FormFilterByValue"), QStringLiteral("Filter by Value"),
                       QSize(330, 84), Qt::Dialog, parent)
{
    CreateControls();
}

void TFormFilterByValue::CreateControls()
{
    ColumnLabel = new QLabel(this);
    ColumnLabel->setObjectName(QStringLiteral("ColumnLabel"));
    ColumnLabel->setGeometry(8, 8, 314, 16);

    ComparisonComboBox = new QComboBox(this);
    ComparisonComboBox->setObjectName(QStringLiteral("ComparisonComboBox"));
    ComparisonComboBox->setGeometry(8, 27, 90, 21);
    // Filled before the signal is connected: the first item moves the current index from -1 to 0,
    // and ComparisonChanged would then use ValueEdit, which does not exist yet.
    for (const ComparisonCaption& entry : Comparisons)
        ComparisonComboBox->addItem(QString::fromUtf16(entry.caption));
    // The "&S" in the label's text makes Alt+S move the focus to the comparison list.
    ColumnLabel->setBuddy(ComparisonComboBox);
    connect(ComparisonComboBox, &QComboBox::currentIndexChanged, this,
            &TFormFilterByValue::ComparisonChanged);

    ValueEdit = new QLineEdit(this);
    ValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    ValueEdit->setGeometry(104, 27, 86, 21);

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setGeometry(196, 28, 60, 19);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &TFormFilterByValue::OkButtonClick);

    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(262, 28, 60, 19);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });

    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setGeometry(8, 54, 314, 26);
    MessageLabel->setWordWrap(true);

    PreviewKeysOf({ComparisonComboBox, ValueEdit, OkButton, CancelButton});
}

void TFormFilterByValue::SetColumn(int col, const QString& title, const ValueCondition* condition)
{
    m_col = col;
    // After a cancelled use Condition() is therefore empty and does not show the result of the use
    // before.
    m_condition.reset();
    ColumnLabel->setText(QStringLiteral("&Show the rows whose %1").arg(title));
    MessageLabel->clear();
    // Without a condition the controls keep what was chosen last, which may have been for another
    // column.
    if (condition != nullptr) {
        for (std::size_t i = 0; i < Comparisons.size(); ++i) {
            if (Comparisons[i].comparison == condition->Comparison())
                ComparisonComboBox->setCurrentIndex(static_cast<int>(i));
        }
        // Shows the stored form of the value: a number typed as "1,5" comes back as "1.5".
        ValueEdit->setText(DecodeWin1252(condition->Value()));
    }
    // Called directly because setCurrentIndex sends no signal when the index stays the same.
    ComparisonChanged();
}

void TFormFilterByValue::ComparisonChanged()
{
    const ValueComparison comparison =
        Comparisons[static_cast<std::size_t>(ComparisonComboBox->currentIndex())].comparison;
    // The text of a disabled box is kept, so it is there again when a comparison that needs it is
    // chosen.
    ValueEdit->setEnabled(NeedsValue(comparison));
}

void TFormFilterByValue::OkButtonClick()
{
    const ValueComparison comparison =
        Comparisons[static_cast<std::size_t>(ComparisonComboBox->currentIndex())].comparison;
    if (!NeedsValue(comparison)) {
        // Text left in the disabled box is not taken into the condition.
        m_condition.emplace(m_col, comparison, std::string());
        done(mrOk);
        return;
    }
    if (ValueEdit->text().isEmpty()) {
        Refuse(QStringLiteral("Type a value to compare the cells with."));
        return;
    }
    // Gives no value when a character cannot be stored in a table; comparing with it could then
    // not work as typed.
    std::optional<std::string> value = EncodeCellText(ValueEdit->text());
    if (!value) {
        Refuse(QStringLiteral("The value holds a character that a table cannot hold."));
        return;
    }
    // "1,5" is the number 1.5, as in Modify; a text keeps its commas.
    if (std::string withPoint = WithDecimalPoint(*value);
        comparison != ValueComparison::Contains && NumericText::IsNumber(withPoint))
        value = std::move(withPoint);
    m_condition.emplace(m_col, comparison, std::move(*value));
    done(mrOk);
}

// Does not call done, so the dialog stays open, with the text selected for typing over it.
void TFormFilterByValue::Refuse(const QString& message)
{
    MessageLabel->setText(message);
    ValueEdit->setFocus();
    ValueEdit->selectAll();
}

void TFormFilterByValue::showEvent(QShowEvent* event)
{
    KeyPreviewDialog::showEvent(event);
    // A disabled box cannot take the focus, so "is empty" and "is not empty" start on the list
    // instead.
    if (ValueEdit->isEnabled()) {
        ValueEdit->setFocus();
        ValueEdit->selectAll();
    }
    else {
        ComparisonComboBox->setFocus();
    }
}

QString ConditionText(const QString& columnTitle, const ValueCondition& condition)
{
    QString text = columnTitle + QLatin1Char(' ') + CaptionOf(condition.Comparison());
    if (NeedsValue(condition.Comparison()))
        text += QLatin1Char(' ') + DecodeWin1252(condition.Value());
    return text;
}
