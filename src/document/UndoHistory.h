#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CellChangesCommand;
class QUndoStack;
class UndoBudget;

// The steps that can be undone and redone, on a QUndoStack, within a memory
// budget: when the steps hold more bytes than the budget, the oldest ones
// are dropped (their bytes freed, never to be undone again), always keeping
// the newest. The stack's clean state is the saved table.
class UndoHistory : public QObject {
    Q_OBJECT

public:
    explicit UndoHistory(std::size_t byteLimit, QObject* parent = nullptr);
    ~UndoHistory() override;

    // From now on the history also keeps within the budget it shares with
    // others; nullptr for none.
    void ShareBudget(UndoBudget* budget);
    // How old the oldest step that may be dropped is, against the steps of
    // every history (smaller is older); nullopt when only the newest step,
    // or steps undone, are left.
    std::optional<std::uint64_t> OldestDroppableAge() const;
    void DropOldestStep();

    void SetByteLimit(std::size_t byteLimit) { m_byteLimit = byteLimit; }
    // Does the step and keeps it as the newest; the steps that could be
    // redone are gone.
    void Push(std::unique_ptr<CellChangesCommand> step);
    bool CanUndo() const;
    bool CanRedo() const;
    // The name of the step that Undo or Redo would take, empty when none.
    QString UndoText() const;
    QString RedoText() const;
    void Undo();
    void Redo();

    // True while the table is as it was when last loaded or saved.
    bool IsClean() const;
    void SetClean();
    // No state of the history is the saved table any more, as after a failed
    // save that left the file holding neither.
    void ForgetSavedState();
    // Forgets every step; the table as it is becomes the clean state.
    void Clear();
    // Bytes held by the steps that can still be undone or redone.
    std::size_t ByteSize() const { return m_bytes; }

signals:
    // After every push, undo, redo, clear and SetClean.
    void Changed();
    // The first time steps are dropped since the last Clear.
    void OldestStepsDropped();

private:
    void DropOldest();
    // Undoes or redoes the step at the stack's index through `move`, keeping
    // the byte total: a step holds the rows it removed only while it is done.
    template <typename Move> void MoveThrough(std::size_t stepIndex, Move move);

    QUndoStack* m_stack;
    // The stack's commands, in its order: it owns them, but gives out only const ones.
    std::vector<CellChangesCommand*> m_steps;
    // When each step was pushed, counted across every history.
    std::vector<std::uint64_t> m_ages;
    UndoBudget* m_budget = nullptr;
    // Steps before this index have been dropped.
    std::size_t m_firstKept = 0;
    std::size_t m_byteLimit;
    // The sum of the kept steps' sizes, kept as they come and go.
    std::size_t m_bytes = 0;
    bool m_dropped = false;
};
