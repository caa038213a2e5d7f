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

ExtendedArithmeticScope::ExtendedArithmeticScope()
    : savedRounding(std::fegetround()), savedX87Control(ReadX87Control())
{
    std::fesetround(FE_TONEAREST);
    WriteX87Control(ReadX87Control() | X87FullPrecision);
}

ExtendedArithmeticScope::~ExtendedArithmeticScope()
{
    std::fesetround(savedRounding);
    WriteX87Control(savedX87Control);
}
