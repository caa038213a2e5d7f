#pragma once

// While an instance lives, floating-point arithmetic on this thread rounds to
// nearest with ties to even and, on x87, carries the full 64-bit significand of
// long double. The caller's floating-point settings come back when it ends.
// Numbers taken from cell texts are converted and computed inside one.
class ExtendedArithmeticScope {
public:
    ExtendedArithmeticScope();
    ~ExtendedArithmeticScope();

    ExtendedArithmeticScope(const ExtendedArithmeticScope&) = delete;
    ExtendedArithmeticScope& operator=(const ExtendedArithmeticScope&) = delete;

private:
    int savedRounding;
    unsigned short savedX87Control;
};
