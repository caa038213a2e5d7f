#pragma once

// Rectangles and cell coordinates in the grid's own convention: a TRect's
// right and bottom edges are exclusive; a TGridRect's bounds are inclusive.

// Row 0 and column 0 hold the numbers the editor shows: a table file's first
// line is row FirstFileRow, a line's first field column FirstFileCol.
inline constexpr int FirstFileRow = 1;
inline constexpr int FirstFileCol = 1;

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TGridCoord {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool Contains(int col, int row) const
    {
        return col >= Left && col <= Right && row >= Top && row <= Bottom;
    }
    // None for a block whose right or bottom edge is before its left or top.
    long long CellCount() const
    {
        if (Right < Left || Bottom < Top)
            return 0;
        return static_cast<long long>(Right - Left + 1) * (Bottom - Top + 1);
    }
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

// The flags passed with each cell the grid asks to be painted.
struct TGridDrawState {
    bool gdSelected = false;
    bool gdFocused = false;
    bool gdFixed = false;
    friend bool operator==(const TGridDrawState&, const TGridDrawState&) = default;
};
