/*
 * Builds the German messages of the geometry exceptions: the derived constructors compose the
 * text, Failure stores it as QString and UTF-8.
 */
#include "Failure.h"

namespace Geometry {

// The UTF-8 copy reads m_message because the parameter is already moved from, so m_message must
// stay declared before m_utf8.
Failure::Failure(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

QString withFullStop(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

QString quotedExcerpt(const QString &text)
{
    constexpr qsizetype kLongest = 40;
    // A text of 41 UTF-16 units becomes 40 plus the ellipsis.
    return text.size() > kLongest ? text.left(kLongest) + QChar(u'…') : text;
}

ConversionError::ConversionError(const QString &rejectedText)
    : Failure(
          QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(quotedExcerpt(rejectedText)))
{
}

static QString messageOf(ArithmeticFailure::Kind kind)
{
    switch (kind) {
    case ArithmeticFailure::Kind::InvalidOperation:
        return QStringLiteral("Ungültige Gleitkommaoperation");
    case ArithmeticFailure::Kind::DivisionByZero:
        return QStringLiteral("Gleitkommadivision durch Null");
    case ArithmeticFailure::Kind::Overflow:
        // Leaves for the final return, so every path yields a text.
        break;
    }
    return QStringLiteral("Gleitkommaüberlauf");
}

ArithmeticFailure::ArithmeticFailure(Kind kind) : Failure(messageOf(kind)), m_kind(kind) {}

} // namespace Geometry
