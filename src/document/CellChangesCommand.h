#pragma once

#include "CellChangeWriter.h"
#include "CellChanges.h"
#include "CellEdit.h"
#include "GridTypes.h"

#include <QUndoCommand>
#include <cstddef>
#include <vector>

// One step of the undo history: the rows one edit inserted or removed, the
// cells it changed, with their old and new bytes, and the block of cells the
// edit worked on. Rows out of the table are moved into the step, not copied.
class CellChangesCommand : public QUndoCommand {
public:
    // The edit's area is the block selected when the step is undone or
    // redone; its rows as ShownTable::BlockRows gave them when it was made.
    CellChangesCommand(CellEdit edit, std::vector<int> areaRows, CellChangeWriter& writer);

    // The first redo does the edit and leaves the selection as the user made it.
    void redo() override;
    void undo() override;

    // Memory held, in bytes.
    std::size_t ByteSize() const;
    // Frees the recorded bytes; the history never takes this step again.
    void Release();

private:
    CellChangeKind m_kind;
    CellChanges m_changes;
    // Done in order, undone in reverse.
    std::vector<RowChange> m_rowChanges;
    // The rows the step took out of the table, while they are out, by row change.
    std::vector<CellChangeWriter::TakenRows> m_taken;
    TGridRect m_area;
    std::vector<int> m_areaRows;
    std::function<void(CellChanges::Side)> m_sideEffect;
    CellChangeWriter& m_writer;
    bool m_done = false;
};
