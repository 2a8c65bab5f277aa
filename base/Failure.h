#pragma once

// Errors travel as exceptions from the step that fails up to the one guard at the
// event's entry, which shows the message. Every error the system reports derives
// from Failure so the guard can show its German text.

#include <QByteArray>
#include <QString>

#include <exception>

namespace Geometry {

// Exported with its key function from the core, so that a module that catches one catches the
// core's own type, not a copy of its own.
class Q_DECL_EXPORT Failure : public std::exception
{
public:
    explicit Failure(QString message);
    ~Failure() override;
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// How a failure's message is shown as a sentence: a full stop is appended when the last
// character sorts after it (a letter or a digit), so "Systemressourcen erschöpft." keeps
// its single stop.
QString withFullStop(const QString &message);

// A text quoted in a message: beyond 40 characters it is cut there and ends in "…", so a
// pasted page of text stays a line of the box. Quoting a quoted text changes nothing.
QString quotedExcerpt(const QString &text);

// A value a one-line message on the command line quotes (an argument, a length with its unit,
// a file name): cut as quotedExcerpt() cuts it, and every character that would break the
// line, steer the terminal or turn the text's direction (control and format characters, line
// and paragraph separators, half a pair the cut split) shown as U+FFFD.
QString quotedValue(const QString &text);

// What a guard says of a failure that brings no German message of its own: memory ran out,
// or anything else.
QString outOfMemoryMessage();
QString unknownFailureMessage();

// A text the millimetre parser rejects, quoted in the message as quotedExcerpt() has it.
class ConversionError : public Failure
{
public:
    explicit ConversionError(const QString &rejectedText);
};

// The first failing operation of an extended-precision computation.
class ArithmeticFailure : public Failure
{
public:
    enum class Kind { InvalidOperation, DivisionByZero, Overflow };

    explicit ArithmeticFailure(Kind kind);
    Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

} // namespace Geometry
