#include "CellEdit.h"
#include "EditForm.h"
#include "EncodeCellText.h"
#include "MainForm.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "Win1252.h"

#include <QAction>
#include <QCursor>
#include <QStringList>

namespace {

constexpr char EnterKey = '\r';
constexpr Qt::KeyboardModifiers CommandModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

void TFormMain::EditCell(int col, int row)
{
    FormEdit->SetValue(DecodeWin1252(DBStringGrid->Cells(col, row)));
    StoreEditedCell(col, row);
}

void TFormMain::EditCellStartingWith(int col, int row, const QString& text)
{
    FormEdit->StartWith(text);
    StoreEditedCell(col, row);
}

void TFormMain::StoreEditedCell(int col, int row)
{
    if (m_dialogs.ShowModal(*FormEdit) != mrOk)
        return;
    const std::optional<std::string> text = EncodeCellText(FormEdit->Value());
    if (!text)
        return;
    ShowEditNotes({ApplyEditNotingTexts(CellEdits::EditCell(m_document->View(), col, row, *text))});
}

void TFormMain::EditCellMenuItemClick()
{
    EditCell(DBStringGrid->Col(), DBStringGrid->Row());
}

void TFormMain::EditCellPopupMenuItemClick()
{
    EditCellMenuItemClick();
}

void TFormMain::DBStringGridKeyPress(char& key)
{
    if (!EditCellMenuItem->isEnabled())
        return;
    if (key == EnterKey) {
        key = 0;
        EditCell(DBStringGrid->Col(), DBStringGrid->Row());
        return;
    }
    // A character typed with Ctrl, Alt or Meta belongs to a command, not to the cell.
    const QString typed = DecodeWin1252(std::string_view(&key, 1));
    if ((m_keyDownShift & CommandModifiers) || !typed.at(0).isPrint())
        return;
    key = 0;
    EditCellStartingWith(DBStringGrid->Col(), DBStringGrid->Row(), typed);
}

void TFormMain::EditCellKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    m_keyDownShift = shift;
    if (key != Qt::Key_F2 || shift != Qt::NoModifier || !EditCellMenuItem->isEnabled())
        return;
    key = 0;
    const int col = DBStringGrid->Col();
    const int row = DBStringGrid->Row();
    EditCellStartingWith(col, row, DecodeWin1252(DBStringGrid->Cells(col, row)));
}

void TFormMain::DBStringGridDblClick()
{
    // Where the cursor is now, not where the click was: the cell the first
    // click made current is opened only while the cursor is still inside it.
    const QPoint cursor = DBStringGrid->viewport()->mapFromGlobal(QCursor::pos());
    // A row's name cells are frozen, yet a new row needs a name of its own.
    const TGridCoord nameCell = DBStringGrid->MouseCoord(cursor.x(), cursor.y());
    if (DatabaseLoaded() && nameCell.X >= 1 && nameCell.X < DBStringGrid->FixedCols() &&
        nameCell.Y >= DBStringGrid->FixedRows()) {
        EditCell(nameCell.X, nameCell.Y);
        return;
    }
    if (!EditCellMenuItem->isEnabled())
        return;
    const int col = DBStringGrid->Col();
    const int row = DBStringGrid->Row();
    if (DBStringGrid->CellRect(col, row).Contains(cursor.x(), cursor.y()))
        EditCell(col, row);
}
