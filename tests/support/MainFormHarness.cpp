/*
 * Drives a real main window for tests by finding its actions and widgets by object name and
 * triggering them as a user would. Dialogs get their answers in advance: each helper scripts the
 * answer first, then triggers the action that asks for it.
 */
#include "MainFormHarness.h"

#include "MainForm.h"
#include "TStatusBar.h"
#include "TStringGrid.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Game and Dialogs are declared before m_form, so they exist when the window is built and outlive
// it.
MainFormHarness::MainFormHarness(GameDirectory::Content content)
    : Game(content), m_form(std::make_unique<TFormMain>(Game.ExeDir(), Dialogs))
{
    m_form->show();
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        qFatal("main window not exposed");
}

// Defaulted here because the unique_ptr needs the complete TFormMain to delete it.
MainFormHarness::~MainFormHarness() = default;

TStringGrid& MainFormHarness::Grid()
{
    return *m_form->findChild<TStringGrid*>(QStringLiteral("DBStringGrid"));
}

QAction& MainFormHarness::Action(const char* objectName)
{
    auto* action = m_form->findChild<QAction*>(QString::fromLatin1(objectName));
    // A mistyped name ends the run with a message rather than a null dereference.
    if (action == nullptr)
        qFatal("no action %s", objectName);
    return *action;
}

QString MainFormHarness::PanelText(int panel)
{
    const auto* bar = m_form->findChild<TStatusBar*>(QStringLiteral("StatusBar"));
    return bar->Panels().at(static_cast<std::size_t>(panel)).Text;
}

void MainFormHarness::Open(const QString& path)
{
    Dialogs.AnswerOpen(path);
    Action("OpenMenuItem").trigger();
}

void MainFormHarness::EditCurrentCell(const QString& text)
{
    // The answer runs later, inside the dialog, and hands back the result that clicking Ok left.
    Dialogs.AnswerModal([text](QDialog& form) {
        form.findChild<QLineEdit*>(QStringLiteral("ValueEdit"))->setText(text);
        form.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
        return form.result();
    });
    Action("EditCellMenuItem").trigger();
}

QString MainFormHarness::OpenTable(const QByteArray& bytes, const QString& name)
{
    const QString path = Game.WriteTable(name, bytes);
    Open(path);
    return path;
}

QByteArray CellOf(const TStringGrid& grid, int col, int row)
{
    const std::string_view cell = grid.Cells(col, row);
    // Copies the bytes, so the result stays valid when the grid changes.
    return QByteArray(cell.data(), static_cast<qsizetype>(cell.size()));
}

QPushButton& OkButton(QWidget& form)
{
    return *form.findChild<QPushButton*>(QStringLiteral("OkButton"));
}
