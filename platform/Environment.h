#pragma once

// What the program reads from its surroundings: the primary screen's size, the clock
// and the locale's date and time formats. Tests pin the first two.

#include <QDateTime>
#include <QSize>

#include <optional>

namespace Platform {

QSize primaryScreenSize();
void setScreenSizeForTesting(std::optional<QSize> size);

QDateTime currentDateTime();
void setClockForTesting(std::optional<QDateTime> now);

// Pixels per inch of the primary screen.
int screenDotsPerInch();

QString shortDateText(const QDate &date);
QString longTimeText(const QTime &time);

} // namespace Platform
