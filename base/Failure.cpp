/*
 * Builds the German messages of the error types and prepares foreign text for quoting in them.
 * Messages are composed once, when the exception is constructed.
 */
#include "Failure.h"

namespace Geometry {

// m_utf8 is made from m_message, not from the moved parameter, so m_message must stay declared
// first. Storing it keeps the pointer from what() valid.
Failure::Failure(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

Failure::~Failure() = default;

QString withFullStop(const QString &message)
{
    // An empty message stays empty, and an ending such as ")" or "'" sorts before the full stop
    // and gets none.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

QString quotedExcerpt(const QString &text)
{
    constexpr qsizetype kLongest = 40;
    return text.size() > kLongest ? text.left(kLongest) + QChar(u'…') : text;
}

QString quotedValue(const QString &text)
{
    QString quoted = quotedExcerpt(text);
    // A surrogate pair is judged as one character and replaced by a single U+FFFD; a kept pair
    // advances the index by one extra.
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        const bool pair =
            quoted[i].isHighSurrogate() && i + 1 < quoted.size() && quoted[i + 1].isLowSurrogate();
        const char32_t c =
            pair ? QChar::surrogateToUcs4(quoted[i], quoted[i + 1]) : quoted[i].unicode();
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            quoted.replace(i, pair ? 2 : 1, QChar::ReplacementCharacter);
            break;
        default:
            i += pair ? 1 : 0;
        }
    }
    return quoted;
}

QString outOfMemoryMessage()
{
    return QStringLiteral("Zu wenig Arbeitsspeicher");
}

QString unknownFailureMessage()
{
    return QStringLiteral("Unbekannter Fehler");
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
    // Leaves the switch for the shared return, so every path yields a message.
    case ArithmeticFailure::Kind::Overflow:
        break;
    }
    return QStringLiteral("Gleitkommaüberlauf");
}

ArithmeticFailure::ArithmeticFailure(Kind kind) : Failure(messageOf(kind)), m_kind(kind) {}

} // namespace Geometry
