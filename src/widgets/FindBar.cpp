#include "FindBar.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

FindBar::FindBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FindBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);

    m_textEdit = new QLineEdit(this);
    m_textEdit->setObjectName(QStringLiteral("FindEdit"));
    m_textEdit->setClearButtonEnabled(true);
    connect(m_textEdit, &QLineEdit::returnPressed, this, &FindBar::Submitted);
    auto* label = new QLabel(QStringLiteral("Find:"), this);
    label->setBuddy(m_textEdit);

    auto* next = new QPushButton(QStringLiteral("Next"), this);
    next->setObjectName(QStringLiteral("FindNextButton"));
    next->setAutoDefault(false);
    connect(next, &QPushButton::clicked, this,
            [this] { emit FindRequested(FindDirection::Forward); });
    auto* previous = new QPushButton(QStringLiteral("Previous"), this);
    previous->setObjectName(QStringLiteral("FindPreviousButton"));
    previous->setAutoDefault(false);
    connect(previous, &QPushButton::clicked, this,
            [this] { emit FindRequested(FindDirection::Backward); });

    m_matchCase = new QCheckBox(QStringLiteral("Match case"), this);
    m_matchCase->setObjectName(QStringLiteral("MatchCaseCheck"));
    m_wholeCell = new QCheckBox(QStringLiteral("Whole cell"), this);
    m_wholeCell->setObjectName(QStringLiteral("WholeCellCheck"));

    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("CloseFindButton"));
    close->setText(QString(QChar(0x00D7)));
    close->setToolTip(QStringLiteral("Close (Esc)"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &FindBar::Close);

    // Escape belongs to the bar only while the keyboard is in it.
    auto* escape = new QAction(this);
    escape->setObjectName(QStringLiteral("CloseFindAction"));
    escape->setShortcut(Qt::Key_Escape);
    escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QAction::triggered, this, &FindBar::Close);
    addAction(escape);

    layout->addWidget(label);
    layout->addWidget(m_textEdit, 1);
    layout->addWidget(next);
    layout->addWidget(previous);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_wholeCell);
    layout->addWidget(close);
}

QString FindBar::Text() const
{
    return m_textEdit->text();
}

FindOptions FindBar::Options() const
{
    return {m_matchCase->isChecked(), m_wholeCell->isChecked()};
}

void FindBar::Activate()
{
    show();
    m_textEdit->setFocus(Qt::ShortcutFocusReason);
    m_textEdit->selectAll();
}

void FindBar::Close()
{
    hide();
    emit Closed();
}
