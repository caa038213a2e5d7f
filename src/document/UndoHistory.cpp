/*
 * Wraps a QUndoStack, which owns the commands, and keeps beside it their pointers in m_steps and
 * push numbers in m_ages, by the same index. A dropped step stays in the stack: its contents are
 * released and m_firstKept moves past it, which is why CanUndo compares the stack's index with
 * m_firstKept. m_bytes is adjusted whenever a step is pushed, dropped, undone or redone. A shared
 * budget calls back to drop steps here.
 */
#include "UndoHistory.h"

#include "CellChangesCommand.h"
#include "UndoBudget.h"

#include <QUndoStack>
#include <algorithm>

namespace {

// Steps pushed so far, in every history.
std::uint64_t StepsPushed = 0;

} // namespace

UndoHistory::UndoHistory(std::size_t byteLimit, QObject* parent)
    : QObject(parent), m_stack(new QUndoStack(this)), m_byteLimit(byteLimit)
{
}

UndoHistory::~UndoHistory()
{
    ShareBudget(nullptr);
}

void UndoHistory::ShareBudget(UndoBudget* budget)
{
    if (m_budget != nullptr)
        m_budget->Leave(*this);
    m_budget = budget;
    if (m_budget != nullptr)
        m_budget->Join(*this);
}

std::optional<std::uint64_t> UndoHistory::OldestDroppableAge() const
{
    const auto done = static_cast<std::size_t>(m_stack->index());
    // Only a done step that is not the newest may go: with 3 steps, 2 of them done and 1 dropped,
    // step 1 qualifies; after it is dropped, nothing does.
    if (m_firstKept >= done || m_firstKept + 1 >= m_steps.size())
        return std::nullopt;
    return m_ages[m_firstKept];
}

void UndoHistory::DropOldestStep()
{
    CellChangesCommand* oldest = m_steps[m_firstKept++];
    m_bytes -= oldest->ByteSize();
    oldest->Release();
    if (!m_dropped) {
        m_dropped = true;
        emit OldestStepsDropped();
    }
}

void UndoHistory::Push(std::unique_ptr<CellChangesCommand> step)
{
    // The stack deletes the steps that could have been redone.
    const auto index = static_cast<std::size_t>(m_stack->index());
    // Starts no lower than m_firstKept, as the bytes of dropped steps are already taken off.
    for (std::size_t i = std::max(index, m_firstKept); i < m_steps.size(); ++i)
        m_bytes -= m_steps[i]->ByteSize();
    // Forgets the pointers before the push deletes their commands.
    m_steps.resize(index);
    m_ages.resize(index);
    m_steps.push_back(step.get());
    m_ages.push_back(StepsPushed++);
    m_stack->push(step.release());
    // Counted after the push, because the stack runs the command's redo then and its size may
    // change.
    m_bytes += m_steps.back()->ByteSize();
    DropOldest();
    if (m_budget != nullptr)
        m_budget->Balance();
    emit Changed();
}

void UndoHistory::DropOldest()
{
    while (m_bytes > m_byteLimit && m_firstKept + 1 < m_steps.size())
        DropOldestStep();
}

template <typename Move> void UndoHistory::MoveThrough(std::size_t stepIndex, Move move)
{
    const CellChangesCommand& step = *m_steps[stepIndex];
    const std::size_t before = step.ByteSize();
    move();
    m_bytes = m_bytes - before + step.ByteSize();
}

bool UndoHistory::CanUndo() const
{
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
    MoveThrough(static_cast<std::size_t>(m_stack->index()) - 1, [this] { m_stack->undo(); });
    emit Changed();
}

void UndoHistory::Redo()
{
    if (!CanRedo())
        return;
    MoveThrough(static_cast<std::size_t>(m_stack->index()), [this] { m_stack->redo(); });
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
    m_ages.clear();
    m_firstKept = 0;
    m_bytes = 0;
    // Lets OldestStepsDropped be emitted once more after a clear.
    m_dropped = false;
    emit Changed();
}
