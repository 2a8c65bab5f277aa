#pragma once

// An extended-precision value whose every operation is checked the moment it runs,
// so a computation stops at its first failing operation with that operation's kind
// and never carries an infinity or NaN further. Operands are always finite: a
// failing operation throws before its result can be used.

#include "Failure.h"

#include <cmath>

namespace Geometry {

class CheckedReal
{
public:
    constexpr CheckedReal(long double v = 0.0L) : m_v(v) {}
    constexpr long double value() const { return m_v; }

    friend CheckedReal operator+(CheckedReal a, CheckedReal b) { return finite(a.m_v + b.m_v); }
    friend CheckedReal operator-(CheckedReal a, CheckedReal b) { return finite(a.m_v - b.m_v); }
    friend CheckedReal operator*(CheckedReal a, CheckedReal b) { return finite(a.m_v * b.m_v); }
    friend CheckedReal operator/(CheckedReal a, CheckedReal b)
    {
        if (b.m_v == 0.0L)
            fail(a.m_v == 0.0L ? ArithmeticFailure::Kind::InvalidOperation
                               : ArithmeticFailure::Kind::DivisionByZero);
        return finite(a.m_v / b.m_v);
    }
    friend CheckedReal operator-(CheckedReal a) { return CheckedReal(-a.m_v); }
    friend CheckedReal sqrt(CheckedReal a)
    {
        if (a.m_v < 0.0L)
            fail(ArithmeticFailure::Kind::InvalidOperation);
        return CheckedReal(std::sqrt(a.m_v));
    }

    friend bool operator<(CheckedReal a, CheckedReal b) { return a.m_v < b.m_v; }

private:
    [[noreturn]] static void fail(ArithmeticFailure::Kind kind) { throw ArithmeticFailure(kind); }
    static CheckedReal finite(long double r)
    {
        if (std::isinf(r))
            fail(ArithmeticFailure::Kind::Overflow);
        return CheckedReal(r);
    }

    long double m_v;
};

} // namespace Geometry
