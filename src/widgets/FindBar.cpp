/*
 * Builds the find and replace bar and turns its clicks, Enter and Escape into signals; it searches
 * nothing itself. The owner reads the texts and options back through the getters when a signal
 * arrives. The first row holds the search, the second the replacement and the row filter, and
 * ShowReplace hides the replacement part alone. The checkboxes themselves are the only store of
 * the options, so these outlast closing and reopening the bar.
 */
#include "FindBar.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <initializer_list>

namespace {

QPushButton* AddButton(QWidget* bar, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, bar);
    button->setObjectName(QString::fromLatin1(name));
    // In a QDialog a push button is auto-default unless told otherwise, and Enter in a line edit
    // would then click it besides emitting Submitted.
    button->setAutoDefault(false);
    return button;
}

} // namespace

FindBar::FindBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FindBar"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setVerticalSpacing(2);

    m_textEdit = new QLineEdit(this);
    m_textEdit->setObjectName(QStringLiteral("FindEdit"));
    m_textEdit->setClearButtonEnabled(true);
    connect(m_textEdit, &QLineEdit::returnPressed, this, &FindBar::Submitted);
    auto* label = new QLabel(QStringLiteral("Find:"), this);
    label->setBuddy(m_textEdit);

    auto* next = AddButton(this, "FindNextButton", QStringLiteral("Next"));
    connect(next, &QPushButton::clicked, this,
            [this] { emit FindRequested(FindDirection::Forward); });
    auto* previous = AddButton(this, "FindPreviousButton", QStringLiteral("Previous"));
    connect(previous, &QPushButton::clicked, this,
            [this] { emit FindRequested(FindDirection::Backward); });

    m_matchCase = new QCheckBox(QStringLiteral("Match case"), this);
    m_matchCase->setObjectName(QStringLiteral("MatchCaseCheck"));
    m_wholeCell = new QCheckBox(QStringLiteral("Whole cell"), this);
    m_wholeCell->setObjectName(QStringLiteral("WholeCellCheck"));
    m_filter = new QCheckBox(QStringLiteral("Show only rows that match"), this);
    m_filter->setObjectName(QStringLiteral("FilterRowsCheck"));
    // toggled also fires when code changes the box, which is why SetShowsOnlyMatchingRows blocks
    // it.
    connect(m_filter, &QCheckBox::toggled, this, &FindBar::FilterToggled);

    m_replaceEdit = new QLineEdit(this);
    m_replaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    m_replaceEdit->setClearButtonEnabled(true);
    m_replaceLabel = new QLabel(QStringLiteral("Replace with:"), this);
    m_replaceLabel->setBuddy(m_replaceEdit);
    m_replace = AddButton(this, "ReplaceButton", QStringLiteral("&Replace"));
    connect(m_replace, &QPushButton::clicked, this, &FindBar::ReplaceRequested);
    m_replaceAll = AddButton(this, "ReplaceAllButton", QStringLiteral("Replace &All"));
    connect(m_replaceAll, &QPushButton::clicked, this, &FindBar::ReplaceAllRequested);
    m_inSelection = new QCheckBox(QStringLiteral("In &selection"), this);
    m_inSelection->setObjectName(QStringLiteral("InSelectionCheck"));
    m_inSelection->setToolTip(QStringLiteral("Replace All only in the selected cells"));

    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("CloseFindButton"));
    close->setText(QString(QChar(0x00D7)));
    close->setToolTip(QStringLiteral("Close (Esc)"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &FindBar::Close);

    // Escape closes the bar from anywhere in its window while it is shown.
    auto* escape = new QAction(this);
    escape->setObjectName(QStringLiteral("CloseFindAction"));
    escape->setShortcut(Qt::Key_Escape);
    escape->setShortcutContext(Qt::WindowShortcut);
    connect(escape, &QAction::triggered, this, &FindBar::Close);
    // Being the action's parent is not enough: the shortcut works only through a widget the action
    // was added to. Qt passes over the shortcut while that widget is hidden, which leaves Escape
    // to the window once the bar is closed.
    addAction(escape);

    // The options of the search beside it; the filter, which changes the
    // view, on the second row with the replacement.
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_textEdit, 0, 1);
    layout->addWidget(next, 0, 2);
    layout->addWidget(previous, 0, 3);
    layout->addWidget(m_matchCase, 0, 4);
    layout->addWidget(m_wholeCell, 0, 5);
    layout->addWidget(close, 0, 6);
    layout->addWidget(m_replaceLabel, 1, 0);
    layout->addWidget(m_replaceEdit, 1, 1);
    layout->addWidget(m_replace, 1, 2);
    layout->addWidget(m_replaceAll, 1, 3);
    layout->addWidget(m_inSelection, 1, 4);
    // Spans columns 5 and 6, under "Whole cell" and the close button, so that its long caption
    // does not widen a single column.
    layout->addWidget(m_filter, 1, 5, 1, 2, Qt::AlignRight);
    // Column 1 holds both line edits; they alone take up the spare width.
    layout->setColumnStretch(1, 1);
    // Tab goes from the text to find to its replacement.
    setTabOrder(m_textEdit, m_replaceEdit);
    // The bar starts as a plain find bar. The hiding is explicit, so a later show() of the bar
    // does not bring these widgets back.
    ShowReplace(false);
}

QString FindBar::Text() const
{
    return m_textEdit->text();
}

QString FindBar::ReplaceText() const
{
    return m_replaceEdit->text();
}

FindOptions FindBar::Options() const
{
    // Filled by position: match case must stay before whole cell.
    return {m_matchCase->isChecked(), m_wholeCell->isChecked()};
}

void FindBar::Activate(bool withReplace)
{
    // Done on each call, so a bar that is already open changes between find and replace. Without
    // an argument the replace fields go away, but their text stays.
    ShowReplace(withReplace);
    show();
    m_textEdit->setFocus(Qt::ShortcutFocusReason);
    // Typing then replaces the former search text, while Enter repeats it.
    m_textEdit->selectAll();
}

bool FindBar::ShowsOnlyMatchingRows() const
{
    return m_filter->isChecked();
}

bool FindBar::ReplacesInSelection() const
{
    // Hiding the replace fields does not clear the box, so this may be true while the box is out
    // of sight.
    return m_inSelection->isChecked();
}

void FindBar::SetShowsOnlyMatchingRows(bool on)
{
    // Holds back toggled until the end of the method; otherwise the owner would get FilterToggled
    // for a state it has just set itself.
    const QSignalBlocker quiet(m_filter);
    m_filter->setChecked(on);
}

void FindBar::ShowReplace(bool on)
{
    // The filter box shares the second row but is left out here, since it serves a plain search
    // too.
    const std::initializer_list<QWidget*> replaceRow = {m_replaceLabel, m_replaceEdit, m_replace,
                                                        m_replaceAll, m_inSelection};
    for (QWidget* widget : replaceRow)
        widget->setVisible(on);
}

void FindBar::Close()
{
    // Hidden before the signal: hiding a widget that has the focus makes Qt move the focus on, so
    // a slot of Closed that sets the focus has the last word. The filter is left as it is, and no
    // FilterToggled is sent.
    hide();
    emit Closed();
}
