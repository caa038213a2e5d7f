#pragma once

#include <string>

// Writes a finite number in the general number format of the cells: rounded
// to 18 significant digits, then to 15 (up when the 16th digit is 5 or more),
// trailing zeros dropped; fixed notation when the number is 0.d1d2... x 10^e
// with -3 <= e <= 15, else scientific notation as in 1.5E15 and 5E-5; '.' as
// decimal separator. Zero and numbers below the normal extended range give "0",
// never "-0".
std::string FormatGeneral(long double value);
