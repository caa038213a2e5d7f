/*
 * Keeps undo steps on a QUndoStack and frees the oldest when they exceed the byte limit. A dropped
 * step stays on the stack as an emptied command, so stack positions and m_steps indexes still
 * agree; m_firstKept marks where undoing must stop.
 */
#include "UndoHistory.h"

#include "CellChangesCommand.h"

#include <QUndoStack>

UndoHistory::UndoHistory(std::size_t byteLimit, QObject* parent)
    : QObject(parent), m_stack(new QUndoStack(this)), m_byteLimit(byteLimit)
{
}

void UndoHistory::Push(std::unique_ptr<CellChangesCommand> step)
{
    // The stack deletes the steps that could have been redone.
    m_steps.resize(static_cast<std::size_t>(m_stack->index()));
    // The pointer is noted before release() hands the step to the stack, whose push also carries
    // it out.
    m_steps.push_back(step.get());
    m_stack->push(step.release());
    DropOldest();
    emit Changed();
}

void UndoHistory::DropOldest()
{
    std::size_t bytes = ByteSize();
    bool dropped = false;
    // The newest step stays even if it alone exceeds the limit. With a limit of 100, steps of 60,
    // 30 and 50 bytes lose only the first.
    while (bytes > m_byteLimit && m_firstKept + 1 < m_steps.size()) {
        CellChangesCommand* oldest = m_steps[m_firstKept++];
        bytes -= oldest->ByteSize();
        oldest->Release();
        dropped = true;
    }
    if (dropped && !m_dropped) {
        m_dropped = true;
        emit OldestStepsDropped();
    }
}

bool UndoHistory::CanUndo() const
{
    // The index counts dropped steps too: with 3 dropped, undoing needs an index of at least 4.
    return static_cast<std::size_t>(m_stack->index()) > m_firstKept;
}

bool UndoHistory::CanRedo() const
{
    return m_stack->canRedo();
}

QString UndoHistory::UndoText() const
{
    return CanUndo() ? m_stack->undoText() : QString();
}

QString UndoHistory::RedoText() const
{
    return m_stack->redoText();
}

void UndoHistory::Undo()
{
    if (!CanUndo())
        return;
    m_stack->undo();
    emit Changed();
}

void UndoHistory::Redo()
{
    if (!CanRedo())
        return;
    m_stack->redo();
    emit Changed();
}

bool UndoHistory::IsClean() const
{
    return m_stack->isClean();
}

void UndoHistory::SetClean()
{
    m_stack->setClean();
    emit Changed();
}

void UndoHistory::ForgetSavedState()
{
    m_stack->resetClean();
    emit Changed();
}

void UndoHistory::Clear()
{
    m_stack->clear();
    m_steps.clear();
    m_firstKept = 0;
    m_dropped = false;
    emit Changed();
}

std::size_t UndoHistory::ByteSize() const
{
    std::size_t bytes = 0;
    for (std::size_t i = m_firstKept; i < m_steps.size(); ++i)
        bytes += m_steps[i]->ByteSize();
    return bytes;
}
