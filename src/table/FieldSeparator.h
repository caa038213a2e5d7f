#pragma once

// The byte between two fields of a table line: one tab.
inline constexpr char FieldSeparator = '\t';
