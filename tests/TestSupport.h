#pragma once

// What every test executable shares: a main that pins what would make results depend
// on the machine, and small helpers for writing extended values in tables.

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace Testing {

// The locale most tests run under: a decimal comma, as the program's users have.
inline QLocale commaLocale()
{
    return QLocale(QLocale::German, QLocale::Germany);
}
inline QLocale pointLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

inline void pinEnvironment()
{
    qputenv("LC_ALL", "C.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    // Device pixel ratio 1, unless the test is registered to run at another one.
    const QByteArray ratio = qgetenv("PAGINOR_TEST_PIXEL_RATIO");
    qputenv("QT_SCALE_FACTOR", ratio.isEmpty() ? QByteArray("1") : ratio);
    QLocale::setDefault(commaLocale());
}

// An extended value from its C spelling, independent of the process locale.
inline long double ld(const char *text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtold_l(text, nullptr, c);
}

// Distance in units of the last place of `scale`, the magnitude a computation works at.
inline long double ulpsApart(long double actual, long double expected, long double scale)
{
    const long double ulp = std::nextafter(std::fabs(scale), INFINITY) - std::fabs(scale);
    return std::fabs(actual - expected) / ulp;
}

} // namespace Testing

// Widget tests: the application as main() sets it up, on the offscreen platform unless a
// display is chosen, at 96 dpi.
#define PAGINOR_TEST_MAIN_WIDGETS(TestClass)                                                       \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        Testing::pinEnvironment();                                                                 \
        QApplication app(argc, argv);                                                              \
        Platform::setApplicationTitle(QStringLiteral("Paginor"));                                  \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

#define PAGINOR_TEST_MAIN_CORE(TestClass)                                                          \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        Testing::pinEnvironment();                                                                 \
        QCoreApplication app(argc, argv);                                                          \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
