#include "app/platform/numbers.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace numbers {

namespace {

// The numbers' texts have a decimal point whatever the user's locale; the
// C library's strtod and snprintf follow the locale once the toolkit has set
// it (a decimal comma in Bulgarian), so the point is swapped for the
// locale's on the way in and back on the way out.
std::string swapped(std::string text, const std::string &from, const std::string &to)
{
    if (from == to)
        return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string localePoint()
{
    const char *point = std::localeconv()->decimal_point;
    return point && *point ? point : ".";
}

double readC(const std::string &number)
{
    const std::string text = swapped(number, ".", localePoint());
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(value)) // an exponent too large for a double
        throw RuntimeError(RuntimeError::Overflow, "Overflow");
    return value;
}

std::string writeC(double value, int precision)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    return swapped(text, localePoint(), ".");
}

bool isDigit(const std::string &text, std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; }

std::int16_t checked(int result)
{
    if (result < std::numeric_limits<std::int16_t>::min() || result > std::numeric_limits<std::int16_t>::max())
        throw RuntimeError(RuntimeError::Overflow, "Overflow");
    return static_cast<std::int16_t>(result);
}

} // namespace

double Val(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    const std::size_t start = i;
    const bool sign = i < text.size() && (text[i] == '+' || text[i] == '-');
    if (sign)
        ++i;
    std::size_t digits = 0;
    for (; isDigit(text, i); ++i)
        ++digits;
    const std::size_t wholeDigits = digits;
    if (i < text.size() && text[i] == '.')
        for (++i; isDigit(text, i); ++i)
            ++digits;
    if (digits == 0)
        return 0;
    std::size_t end = i;
    const bool exponent = i < text.size() && (text[i] == 'e' || text[i] == 'E');
    // Whole numbers, the counter and every list item, are read directly:
    // up to 15 digits are exact in a double, as the general parse would give.
    if (digits == wholeDigits && digits <= 15 && end == start + sign + digits && !exponent) {
        double whole = 0;
        for (std::size_t d = end - digits; d < end; ++d)
            whole = whole * 10 + (text[d] - '0');
        return text[start] == '-' ? -whole : whole;
    }
    // An exponent counts only when digits follow it ("1e" reads as 1).
    if (exponent) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (isDigit(text, j)) {
            while (isDigit(text, j))
                ++j;
            end = j;
        }
    }
    return readC(text.substr(start, end - start));
}

std::int16_t CInt(double value)
{
    // rint rounds to nearest with ties to even under the default rounding mode.
    const double whole = std::rint(value);
    if (!(whole >= std::numeric_limits<std::int16_t>::min() && whole <= std::numeric_limits<std::int16_t>::max()))
        throw RuntimeError(RuntimeError::Overflow, "Overflow");
    return static_cast<std::int16_t>(whole);
}

std::int16_t add16(std::int16_t a, std::int16_t b) { return checked(int(a) + int(b)); }
std::int16_t sub16(std::int16_t a, std::int16_t b) { return checked(int(a) - int(b)); }
std::int16_t mul16(std::int16_t a, std::int16_t b) { return checked(int(a) * int(b)); }

std::int16_t div16(std::int16_t a, std::int16_t c)
{
    if (c == 0)
        throw RuntimeError(RuntimeError::DivisionByZero, "Division by zero");
    return checked(int(a) / int(c));
}

std::int16_t mod16(std::int16_t a, std::int16_t c)
{
    if (c == 0)
        throw RuntimeError(RuntimeError::DivisionByZero, "Division by zero");
    return checked(int(a) % int(c));
}

std::string text(std::int16_t value) { return std::to_string(value); }

std::string text(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // The first precision that reads back exactly is the shortest form; 17
    // digits always do. (std::to_chars would do it in one step, but not
    // every C++ library the program is built with has it for double.)
    for (int precision = 1; precision < 17; ++precision) {
        const std::string candidate = writeC(value, precision);
        if (readC(candidate) == value)
            return candidate;
    }
    return writeC(value, 17);
}

} // namespace numbers
