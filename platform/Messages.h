#pragma once

#include <QString>

#include <exception>

namespace Platform {

// The application-wide error box: the application title, the error icon, one "OK".
void showErrorBox(const QString &message);
// The calculate command's box for input errors: "Information", the information icon.
void showInformationBox(const QString &message);

// To be called inside a catch block: shows what was thrown in the error box.
void showCurrentException() noexcept;

// The one guard at an event's entry. Handlers call each other as plain C++ calls, so a
// failure anywhere in a nested handler unwinds to here, ends the event, and is shown;
// the program goes on running.
template <typename Handler> void guarded(Handler &&handler) noexcept
{
    try {
        handler();
    } catch (...) {
        showCurrentException();
    }
}

} // namespace Platform
