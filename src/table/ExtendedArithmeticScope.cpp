#include "ExtendedArithmeticScope.h"

#include <cfenv>

// long double is the x87 extended format on every toolchain the editor builds
// with (NumericText.h asserts its 64-bit significand), so the x87 control word
// exists. Its precision field may have been lowered to double precision by a
// runtime or a foreign library (some Windows runtimes do so), which would
// silently round every long double result to 53 bits.
namespace {

constexpr unsigned short X87FullPrecision = 0x0300;

unsigned short ReadX87Control()
{
    unsigned short control = 0;
    asm volatile("fnstcw %0" : "=m"(control) : : "memory");
    return control;
}

void WriteX87Control(unsigned short control)
{
    asm volatile("fldcw %0" : : "m"(control) : "memory");
}

} // namespace

// Scopes are entered for every cell of a Modify run: writing the control
// registers is far dearer than reading them, so only what differs is written.
ExtendedArithmeticScope::ExtendedArithmeticScope()
    : savedRounding(std::fegetround()), savedX87Control(ReadX87Control())
{
    if (savedRounding != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    // Read again: setting the rounding mode has changed the control word.
    if ((savedX87Control & X87FullPrecision) != X87FullPrecision)
        WriteX87Control(ReadX87Control() | X87FullPrecision);
}

ExtendedArithmeticScope::~ExtendedArithmeticScope()
{
    if (savedRounding != FE_TONEAREST)
        std::fesetround(savedRounding);
    if ((savedX87Control & X87FullPrecision) != X87FullPrecision)
        WriteX87Control(savedX87Control);
}
