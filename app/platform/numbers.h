#pragma once

#include "app/platform/errors.h"

#include <cstdint>
#include <string>

// The platform's number conversions and its checked 16-bit arithmetic.
// Texts are UTF-8; every number is read and written in the C locale's form,
// whatever the user's locale.
namespace numbers {

// The leading decimal number of a text, as a double: leading blanks skipped,
// an optional sign, digits with an optional point and exponent. Anything
// after the number is ignored; a text with no number gives 0 ("07" gives 7,
// "" gives 0, "12abc" gives 12). An exponent beyond a double: Overflow.
double Val(const std::string &text);

// Nearest 16-bit integer, an exact half going to the even neighbour
// (2.5 -> 2, 3.5 -> 4). Outside -32768..32767, or not a number: Overflow.
std::int16_t CInt(double value);

// 16-bit signed arithmetic; a result outside the range raises Overflow.
std::int16_t add16(std::int16_t a, std::int16_t b);
std::int16_t sub16(std::int16_t a, std::int16_t b);
std::int16_t mul16(std::int16_t a, std::int16_t b);

// Integer division a \ c, truncating toward zero, and the remainder a mod c
// with the sign of a; c == 0 raises DivisionByZero.
std::int16_t div16(std::int16_t a, std::int16_t c);
std::int16_t mod16(std::int16_t a, std::int16_t c);

// Plain decimal digits, a minus sign when negative, no blank ("12", "-3").
std::string text(std::int16_t value);

// The shortest decimal form of a double that reads back as the same double;
// whole numbers below 10^15 are written as plain digits without a decimal
// point ("13", "1000000"), others as printf's %g would ("0.1", "1e+20").
std::string text(double value);

} // namespace numbers
