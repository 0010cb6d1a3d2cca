/*
 * Tests the numbers module with Qt Test's data-driven slots: each _data slot fills a table of
 * rows, and its twin fetches one row per run and compares. Val reads the number at the start of a
 * text, CInt rounds a double to 16 bits, the add16 to mod16 helpers do checked 16-bit arithmetic,
 * and text writes integers and doubles. Failures arrive as RuntimeError, and the tests check its
 * code. The locale test switches the C library's locale to one with a decimal comma and restores
 * it before comparing anything.
 */
#include "app/platform/numbers.h"

#include <QTemporaryDir>
#include <QTest>

// Lets std::string be a column type in the data tables and be read back by QFETCH.
Q_DECLARE_METATYPE(std::string)

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>
#include <limits>
#include <spawn.h>
#include <sys/wait.h>

using namespace numbers;

class tst_Numbers : public QObject {
    Q_OBJECT

private slots:
    void val_data();
    void val();
    void cint_data();
    void cint();
    void cintOverflow_data();
    void cintOverflow();
    void arithmetic();
    void divisionAndRemainder();
    void integerText();
    void doubleText_data();
    void doubleText();
    void decimalCommaLocale();
    void exponentBeyondADouble();
};

void tst_Numbers::val_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("leading zero") << std::string("07") << 7.0;
    QTest::newRow("two digits") << std::string("15") << 15.0;
    QTest::newRow("empty") << std::string("") << 0.0;
    QTest::newRow("no number") << std::string("abc") << 0.0;
    // Reading stops at the first character that cannot continue the number; what follows is
    // ignored, not an error.
    QTest::newRow("trailing text") << std::string("12abc") << 12.0;
    QTest::newRow("leading blanks") << std::string("  42") << 42.0;
    QTest::newRow("negative") << std::string("-3") << -3.0;
    QTest::newRow("plus") << std::string("+8") << 8.0;
    QTest::newRow("decimal") << std::string("2.5") << 2.5;
    QTest::newRow("point first") << std::string(".5") << 0.5;
    QTest::newRow("exponent") << std::string("1e3") << 1000.0;
    // An exponent marker with no digits after it is not taken into the number, so "1e" reads as 1.
    QTest::newRow("bare exponent") << std::string("1e") << 1.0;
    QTest::newRow("second number ignored") << std::string("3 4x") << 3.0;
    QTest::newRow("lone sign") << std::string("-") << 0.0;
    QTest::newRow("million") << std::string("1000000") << 1000000.0;
    QTest::newRow("trailing point") << std::string("12.") << 12.0;
    QTest::newRow("whole with exponent") << std::string("15e2") << 1500.0;
    QTest::newRow("negative with exponent") << std::string("-15E-1") << -1.5;
    QTest::newRow("eighteen digits") << std::string("123456789012345678") << 123456789012345678.0;
    QTest::newRow("fifteen digits") << std::string("-999999999999999x") << -999999999999999.0;
}

void tst_Numbers::val()
{
    QFETCH(std::string, text);
    QFETCH(double, value);
    QCOMPARE(Val(text), value);
}

void tst_Numbers::cint_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Any other
    // fraction rounds to the nearest, so 2.5001 gives 3.
    QTest::newRow("2.5 to even 2") << 2.5 << 2;
    QTest::newRow("3.5 to even 4") << 3.5 << 4;
    QTest::newRow("0.5 to 0") << 0.5 << 0;
    QTest::newRow("-2.5 to -2") << -2.5 << -2;
    QTest::newRow("99.5 to 100") << 99.5 << 100;
    QTest::newRow("2.4999") << 2.4999 << 2;
    QTest::newRow("2.5001") << 2.5001 << 3;
    QTest::newRow("max") << 32767.0 << 32767;
    QTest::newRow("min") << -32768.0 << -32768;
    QTest::newRow("32767.4") << 32767.4 << 32767;
    // -32768.5 stays in range because it rounds to the even -32768. 32767.5 rounds up to 32768, so
    // it overflows instead.
    QTest::newRow("-32768.5 to even") << -32768.5 << -32768;
}

void tst_Numbers::cint()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(int(CInt(value)), expected);
}

void tst_Numbers::cintOverflow_data()
{
    QTest::addColumn<double>("value");
    // Each row rounds to a value outside -32768..32767, or has no integer at all (NaN, infinity).
    QTest::newRow("32767.5") << 32767.5;
    QTest::newRow("32768") << 32768.0;
    QTest::newRow("-32769") << -32769.0;
    QTest::newRow("-32768.6") << -32768.6;
    QTest::newRow("huge") << 1e30;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
}

void tst_Numbers::cintOverflow()
{
    QFETCH(double, value);
    // Checks the error's code, not just its type. Reaching QFAIL means CInt returned a value.
    try {
        CInt(value);
        QFAIL("no overflow raised");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.code(), RuntimeError::Overflow);
    }
}

void tst_Numbers::arithmetic()
{
    QCOMPARE(int(mul16(5, 5)), 25);
    // 181 * 181 = 32761 fits in 16 bits. 182 * 182 = 33124 does not, so the check below throws.
    QCOMPARE(int(mul16(181, 181)), 32761);
    QCOMPARE(int(sub16(-32767, 1)), -32768);
    QCOMPARE(int(add16(32766, 1)), 32767);
    QVERIFY_THROWS_EXCEPTION(RuntimeError, mul16(182, 182));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, sub16(-32768, 1));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, add16(32767, 1));
}

void tst_Numbers::divisionAndRemainder()
{
    QCOMPARE(int(div16(6, 4)), 1);
    QCOMPARE(int(mod16(6, 4)), 2);
    QCOMPARE(int(mod16(100, 16)), 4);
    // The remainder takes the dividend's sign, as C++'s % does: -7 mod 3 is -1. Division
    // truncates: 24 / 5 gives 4.
    QCOMPARE(int(mod16(-7, 3)), -1);
    QCOMPARE(int(div16(24, 5)), 4);
    QVERIFY_THROWS_EXCEPTION(RuntimeError, mod16(3, 0));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, div16(3, 0));
    // -32768 / -1 would be 32768, one past the 16-bit maximum.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, div16(-32768, -1));
}

void tst_Numbers::integerText()
{
    QCOMPARE(text(std::int16_t(0)), std::string("0"));
    QCOMPARE(text(std::int16_t(12)), std::string("12"));
    QCOMPARE(text(std::int16_t(-3)), std::string("-3"));
    // The one 16-bit value whose negation does not fit; it must still be written whole.
    QCOMPARE(text(std::int16_t(-32768)), std::string("-32768"));
}

void tst_Numbers::doubleText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<std::string>("expected");
    QTest::newRow("13") << 13.0 << std::string("13");
    QTest::newRow("zero") << 0.0 << std::string("0");
    // Negative zero is written without its sign.
    QTest::newRow("negative zero") << -0.0 << std::string("0");
    QTest::newRow("minus one") << -1.0 << std::string("-1");
    QTest::newRow("million, no exponent") << 1000000.0 << std::string("1000000");
    QTest::newRow("beyond 16 bits") << 40000.0 << std::string("40000");
    QTest::newRow("half") << 0.5 << std::string("0.5");
    QTest::newRow("shortest") << 0.1 << std::string("0.1");
    // 0.1 is written as "0.1", but 0.1 + 0.2 is not the double nearest 0.3, so it needs all 17
    // digits.
    QTest::newRow("seventeen digits") << 0.1 + 0.2 << std::string("0.30000000000000004");
    QTest::newRow("negative fraction") << -2.5 << std::string("-2.5");
    // Very small and very large values take an exponent with a sign and at least two digits. A
    // million, per the row above, is written plainly.
    QTest::newRow("small") << 1.5e-7 << std::string("1.5e-07");
    QTest::newRow("beyond 10^15") << 1e20 << std::string("1e+20");
}

void tst_Numbers::doubleText()
{
    QFETCH(double, value);
    QFETCH(std::string, expected);
    QCOMPARE(text(value), expected);
}

// Sets the C library's locale to Bulgarian, whose decimal point is a comma,
// as a toolkit sets it from the user's settings. It is made for the test,
// so that no machine needs it installed. (Windows' C runtime, which has it
// built in, is tested in tests/windows/.)
void useBulgarian(const QTemporaryDir &locales)
{
    // Started with posix_spawn, not QProcess: under qemu's user emulation
    // (a build for ARM tested on a PC) QProcess's way of starting a
    // process fails, where the C library's works.
    const QByteArray target = locales.filePath(QStringLiteral("bg_BG.UTF-8")).toLocal8Bit();
    // Runs localedef on the bg_BG source with the UTF-8 character map, writing into the temporary
    // directory. posix_spawnp wants non-const char pointers.
    char *argv[] = { const_cast<char *>("localedef"), const_cast<char *>("-i"), const_cast<char *>("bg_BG"),
                     const_cast<char *>("-f"), const_cast<char *>("UTF-8"), const_cast<char *>(target.constData()),
                     nullptr };
    pid_t pid = 0;
    // The p variant searches PATH for localedef; environ passes on the test's own environment.
    QCOMPARE(::posix_spawnp(&pid, "localedef", nullptr, nullptr, argv, environ), 0);
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    // Only a normal exit with status 0 counts; a kill by a signal fails too.
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "localedef made no Bulgarian locale");
    // Makes the C library look for locales in the temporary directory, so setlocale finds the one
    // just made.
    qputenv("LOCPATH", locales.path().toLocal8Bit());
    QVERIFY(std::setlocale(LC_ALL, "bg_BG.UTF-8"));
}

// A decimal comma in the program's locale (Bulgarian has one) changes
// neither the reading nor the writing of numbers.
void tst_Numbers::decimalCommaLocale()
{
    QTemporaryDir locales;
    QVERIFY(locales.isValid());
    useBulgarian(locales);
    // A failed check inside useBulgarian returns only from that function, so this slot must ask
    // whether the test has failed.
    if (QTest::currentTestFailed())
        return;
    // Copied now, since a later setlocale may overwrite the buffer that localeconv returns.
    const std::string point = std::localeconv()->decimal_point;
    const double half = Val("2.5e0");
    const double quarter = Val("0.25");
    const std::string fraction = text(0.1 + 0.2);
    const std::string large = text(1e20);
    // Restored before any comparison: a failing QCOMPARE returns from the slot and would leave the
    // comma locale set for the tests after it.
    std::setlocale(LC_ALL, "C");
    qunsetenv("LOCPATH");
    QCOMPARE(point, std::string(","));
    QCOMPARE(half, 2.5);
    QCOMPARE(quarter, 0.25);
    QCOMPARE(fraction, std::string("0.30000000000000004"));
    QCOMPARE(large, std::string("1e+20"));
}

void tst_Numbers::exponentBeyondADouble()
{
    try {
        // 1e400 is beyond the largest double (about 1.8e308). Val raises Overflow for it rather
        // than returning infinity.
        Val("1e400");
        QFAIL("no overflow raised");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.code(), RuntimeError::Overflow);
    }
}

// Makes no QApplication; these tests use no GUI or event loop.
QTEST_APPLESS_MAIN(tst_Numbers)
#include "tst_numbers.moc"
