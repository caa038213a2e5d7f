#pragma once

#include <cstddef>
#include <vector>

class UndoHistory;

// The memory that the undo histories of several tables share: once all
// their steps together hold more bytes than the limit, the oldest steps of
// any history are dropped first, each history keeping its newest step and
// the steps it has undone. Histories join it and leave it as they come and go.
class UndoBudget {
public:
    explicit UndoBudget(std::size_t byteLimit) : m_byteLimit(byteLimit) {}
    // The histories still sharing it go on alone.
    ~UndoBudget();
    UndoBudget(const UndoBudget&) = delete;
    UndoBudget& operator=(const UndoBudget&) = delete;

    void SetByteLimit(std::size_t byteLimit) { m_byteLimit = byteLimit; }
    // Bytes held by the steps of every history.
    std::size_t ByteSize() const;

    void Join(UndoHistory& history);
    void Leave(UndoHistory& history);
    // Drops the oldest steps of all histories until they fit, or none may go.
    void Balance();

private:
    std::size_t m_byteLimit;
    std::vector<UndoHistory*> m_histories;
};
