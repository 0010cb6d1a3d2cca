// The number conversions on Windows' own C runtime, in the user's locale:
// Bulgarian, whose decimal point is a comma, set as a program's start-up
// code may set it. Reading and writing keep the C locale's form, and the
// runtime's own ways of writing a double (three exponent digits in
// msvcrt's printf) do not show.
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include "doctest.h"

#include "app/platform/numbers.h"

#include <clocale>
#include <string>

using numbers::text;
using numbers::Val;

namespace {

struct Bulgarian {
    Bulgarian() { ok = std::setlocale(LC_ALL, "Bulgarian_Bulgaria.1251") != nullptr; }
    ~Bulgarian() { std::setlocale(LC_ALL, "C"); }
    bool ok;
};

} // namespace

TEST_CASE("the Bulgarian locale writes a decimal comma")
{
    Bulgarian locale;
    REQUIRE(locale.ok);
    CHECK(std::string(std::localeconv()->decimal_point) == ",");
}

TEST_CASE("numbers are read in the C locale's form under a decimal comma")
{
    Bulgarian locale;
    REQUIRE(locale.ok);
    const struct {
        const char *text;
        double value;
    } cases[] = {
        { "2.5e0", 2.5 }, { "0.25", 0.25 }, { " -1.5E1xyz", -15 }, { "2,5", 2 }, { "07", 7 }, { "", 0 }, { ".5", 0.5 },
    };
    for (const auto &c : cases) {
        CAPTURE(c.text);
        CHECK(Val(c.text) == c.value);
    }
}

TEST_CASE("numbers are written in the C locale's form under a decimal comma")
{
    Bulgarian locale;
    REQUIRE(locale.ok);
    const struct {
        double value;
        const char *text;
    } cases[] = {
        { 0.1 + 0.2, "0.30000000000000004" }, { 1e20, "1e+20" }, { 2.5, "2.5" }, { -0.001, "-0.001" },
        { 1e-7, "1e-07" }, { 13, "13" }, { 1e15, "1e+15" },
    };
    for (const auto &c : cases) {
        CAPTURE(c.text);
        CHECK(text(c.value) == c.text);
    }
}
