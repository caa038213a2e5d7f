#pragma once

#include "CellChanges.h"
#include "CellEdit.h"
#include "GridTypes.h"

#include <QUndoCommand>
#include <cstddef>

class CellChangeWriter;

// One step of the undo history: the cells one edit changed, with their old
// and new bytes, and the block of cells the edit worked on.
class CellChangesCommand : public QUndoCommand {
public:
    // area is the block selected when the step is undone or redone.
    CellChangesCommand(CellChangeKind kind, CellChanges changes, const TGridRect& area,
                       CellChangeWriter& writer);

    // The first redo does the edit and leaves the selection as the user made it.
    void redo() override;
    void undo() override;

    // Memory held, in bytes.
    std::size_t ByteSize() const;
    // Frees the recorded bytes; the history never takes this step again.
    void Release();

private:
    CellChanges m_changes;
    TGridRect m_area;
    CellChangeWriter& m_writer;
    bool m_done = false;
};
