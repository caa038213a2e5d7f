#pragma once

#include "GameDirectory.h"
#include "ScriptedDialogs.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QAction;
class QPushButton;
class QWidget;
class TFormMain;
class TStatusBar;
class TStringGrid;

// A shown main window over a throw-away game directory, with scripted
// dialogs, and shortcuts to its named components.
class MainFormHarness {
public:
    explicit MainFormHarness(GameDirectory::Content content = GameDirectory::Complete);
    ~MainFormHarness();

    TFormMain& Form() { return *m_form; }
    TStringGrid& Grid();
    QAction& Action(const char* objectName);
    QString PanelText(int panel);

    // Opens the file through File, Open with a scripted open dialog.
    void Open(const QString& path);
    // Replaces the text of the current cell through Edit Cell, as a user would.
    void EditCurrentCell(const QString& text);
    // Writes bytes as a table in the game directory and opens it.
    QString OpenTable(const QByteArray& bytes, const QString& name = QStringLiteral("table.txt"));

    GameDirectory Game;
    ScriptedDialogs Dialogs;

private:
    std::unique_ptr<TFormMain> m_form;
};

// The bytes of a grid cell.
QByteArray CellOf(const TStringGrid& grid, int col, int row);
// The Ok button of the Edit Cell or Modify dialog.
QPushButton& OkButton(QWidget& form);
