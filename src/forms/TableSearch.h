#pragma once

#include "CellFinder.h"
#include "GridTypes.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

struct CellEdit;
class DialogService;
class FindBar;
class TStringGrid;
class TableDocument;

// Where a table's last search matched and what its text filter shows rows for.
struct SearchState {
    // A match in a fixed cell makes the nearest data cell current, and the
    // next search goes on from the match as long as that cell is still current.
    TGridCoord foundCell{-1, -1};
    TGridCoord foundCurrent{-1, -1};
    QString filterText;
    FindOptions filterOptions;
};

// What finding, replacing and filtering ask of the window that shows the table.
class SearchHost {
public:
    virtual void ShowStatusMessage(const QString& text) = 0;
    // Marks a row as a click in a fixed column does.
    virtual void MarkRow(int row) = 0;
    // The current cell moved, so the commands on it may have changed.
    virtual void UpdateEditCommands() = 0;
    // Applies the edit as one step; the note of the texts it wrote into
    // columns of numbers, or an empty text.
    virtual QString ApplyEditNotingTexts(CellEdit edit) = 0;
    // Shows the notes that are not empty, one after another.
    virtual void ShowEditNotes(const QStringList& notes) = 0;
    // Makes the change to the shown rows; the current row stays on its table row.
    virtual void ChangeShownRows(const std::function<void()>& change) = 0;
    virtual void UpdateViewCommands() = 0;

protected:
    ~SearchHost() = default;
};

// Find, replace and the text filter of the table the window shows: the
// find bar's commands, and for each table where its last search stopped.
class TableSearch : public QObject {
    Q_OBJECT

public:
    TableSearch(TStringGrid& grid, FindBar& bar, DialogService& dialogs, SearchHost& host,
                QObject* parent = nullptr);

    // Searches the document from now on; its state outlives the next Show.
    void Show(TableDocument& document, SearchState& state);
    // The next search starts from the current cell.
    void ForgetMatch();

    void Find();
    // Makes the next matching cell current; false when there is none.
    bool FindCell(FindDirection direction);
    void Replace();
    // Shows only the rows that match the find bar's text, or every row.
    void FilterRows(bool on);

private:
    void Submitted();
    void Closed();
    // Replaces the match where the current cell is, then finds the next one.
    void ReplaceCurrent();
    // Replaces every match in the table (the rows shown), or in the
    // selection when the find bar asks for it.
    void ReplaceAll();
    // The matching cell that the current cell is or stands for; nullopt when none is.
    std::optional<TGridCoord> MatchAtCurrentCell(const CellFinder& finder) const;
    // The replacement's bytes when a replace can go ahead; nullopt without a
    // table, with the find bar opened when there is no find text, and after an
    // error box when a cell cannot hold them.
    std::optional<std::string> ReplacementBytes();
    // Tells that the find text is not in what was searched ("the table").
    void ShowNotFound(const QString& text, const QString& searched);
    // What a search of the table looks at: the table, or the rows shown.
    QString SearchedRows() const;

    TStringGrid& m_grid;
    FindBar& m_bar;
    DialogService& m_dialogs;
    SearchHost& m_host;
    TableDocument* m_document = nullptr;
    SearchState* m_state = nullptr;
};
