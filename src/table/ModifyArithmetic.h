#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the Modify dialog does to each number, by the index of its operation
// list. Add and Subtract change a percent cell's number before its "%", so
// they add percentage points.
enum class ModifyOperationType { Multiply = 0, Divide = 1, Set = 2, Add = 3, Subtract = 4 };

// The value the operation works with, read from the text of the value box by
// the numeric cell text rule: a text with a '%' stands for its number divided
// by 100. nullopt when the text is not a number, or when its number is zero
// (before the division by 100) and the operation is Divide.
std::optional<long double> ReadModifyValue(std::string_view valueText,
                                           ModifyOperationType operation);

// The outcome of the operation for one cell.
struct CellModification {
    enum class Kind {
        NotNumber,  // the cell holds no number and stays as it is
        Changed,    // newText replaces the cell's text
        OutOfRange, // the result leaves the extended range, or an integer cell's
                    // rounded result leaves the signed 64-bit range: no text
                    // can stand for it
    };
    Kind kind = Kind::NotNumber;
    std::string newText;
};

// Applies the operation with the given value to the number of a cell text, in
// extended precision rounding to nearest. A cell whose number part is an
// integer text gets the result rounded to an integer (ties to even); any other
// number cell gets the general number format. A cell text with a '%' keeps a
// single "%" at the end. Every number cell is Changed, even when newText equals
// the old text.
CellModification ModifyCellText(std::string_view oldText, ModifyOperationType operation,
                                long double value);
