/*
 * Answers questions about screen, clock and locale, preferring a pinned value for screen size and
 * time where one is set. Passing an empty optional to a setter returns to the real source.
 */
#include "Environment.h"

#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>

namespace Platform {

namespace {
std::optional<QSize> pinnedScreen;
std::optional<QDateTime> pinnedNow;
} // namespace

QSize primaryScreenSize()
{
    if (pinnedScreen)
        return *pinnedScreen;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, a fixed size stands in, so callers need no check of their own.
    return screen ? screen->size() : QSize(1024, 768);
}

void setScreenSizeForTesting(std::optional<QSize> size)
{
    pinnedScreen = size;
}

QDateTime currentDateTime()
{
    return pinnedNow ? *pinnedNow : QDateTime::currentDateTime();
}

void setClockForTesting(std::optional<QDateTime> now)
{
    pinnedNow = std::move(now);
}

int screenDotsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

QString shortDateText(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString longTimeText(const QTime &time)
{
    // Qt's long time format ends in the time zone's name, which a clock reading leaves out.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // Takes the blanks around the zone letters too: "HH:mm:ss t" becomes "HH:mm:ss". The word
    // boundaries spare a t inside a longer word.
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
    return QLocale().toString(time, format.trimmed());
}

} // namespace Platform
