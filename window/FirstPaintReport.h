#pragma once

// For the start-up bench (bench/bench_startup.cpp), which measures the window and a bare Qt
// Widgets window the same way: where PAGINOR_FIRST_PAINT_FD names a descriptor open for
// writing, the window's first paint, once complete, writes one byte there and closes it.
// Without the variable nothing is watched. Qt Core only, so that the bench's floor can use it
// as the window does.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <unistd.h>

namespace FirstPaintReport {

class Watcher : public QObject
{
public:
    Watcher(QObject *window, int descriptor) : QObject(window), m_descriptor(descriptor) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // The window's own paint comes first; its children's and the flush to the screen
            // follow within the same event, so a call queued now runs once they are done.
            QMetaObject::invokeMethod(this, &Watcher::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void report()
    {
        const char painted = '\n';
        [[maybe_unused]] const auto written = ::write(m_descriptor, &painted, 1);
        ::close(m_descriptor);
        parent()->removeEventFilter(this);
        deleteLater();
    }

    int m_descriptor;
    bool m_seen = false;
};

inline void watch(QObject *window)
{
    bool given = false;
    const int descriptor = qEnvironmentVariableIntValue("PAGINOR_FIRST_PAINT_FD", &given);
    if (given && descriptor > 2)
        window->installEventFilter(new Watcher(window, descriptor));
}

} // namespace FirstPaintReport
