/*
 * Adds up the bytes of the joined histories and, in Balance, repeatedly drops the oldest droppable
 * step among them. Histories are held by plain pointer, so each must leave before it is destroyed.
 */
#include "UndoBudget.h"

#include "UndoHistory.h"

#include <algorithm>
#include <numeric>

UndoBudget::~UndoBudget()
{
    // ShareBudget(nullptr) calls Leave, which erases the history from m_histories, so the loop
    // ends.
    while (!m_histories.empty())
        m_histories.back()->ShareBudget(nullptr);
}

std::size_t UndoBudget::ByteSize() const
{
    return std::accumulate(
        m_histories.begin(), m_histories.end(), std::size_t{0},
        [](std::size_t sum, const UndoHistory* history) { return sum + history->ByteSize(); });
}

void UndoBudget::Join(UndoHistory& history)
{
    m_histories.push_back(&history);
}

void UndoBudget::Leave(UndoHistory& history)
{
    std::erase(m_histories, &history);
}

void UndoBudget::Balance()
{
    std::size_t bytes = ByteSize();
    while (bytes > m_byteLimit) {
        UndoHistory* oldest = nullptr;
        for (UndoHistory* history : m_histories) {
            const auto age = history->OldestDroppableAge();
            if (age && (oldest == nullptr || *age < *oldest->OldestDroppableAge()))
                oldest = history;
        }
        // No history has a step to give up, so the total stays above the limit.
        if (oldest == nullptr)
            return;
        const std::size_t before = oldest->ByteSize();
        oldest->DropOldestStep();
        bytes = bytes - before + oldest->ByteSize();
    }
}
