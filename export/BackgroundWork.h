#pragma once

// Work done on a thread of its own so that the dialog never waits for it. Settings change faster
// than the work is done: each request supersedes those before it, which are skipped where not
// yet begun and dropped where done; only the newest is answered.

#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>
#include <utility>

namespace Export {

class BackgroundWork : public QObject
{
public:
    explicit BackgroundWork(QObject *parent = nullptr);
    // Work under way is finished first: it cannot be stopped in the middle.
    ~BackgroundWork() override;

    // `work` runs on the thread; `answer` is called with its result on this object's thread,
    // unless a newer request or cancel() came first.
    template <typename Work, typename Answer> void run(Work work, Answer answer)
    {
        const quint64 generation = ++*m_newest;
        // `this` outlives the worker's thread, and an event posted to it is dropped with it.
        QMetaObject::invokeMethod(
            m_worker,
            [this, generation, newest = m_newest, work = std::move(work),
             answer = std::move(answer)]() mutable {
                if (*newest != generation)
                    return;
                auto result = work();
                if (*newest != generation)
                    return;
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, result = std::move(result),
                     answer = std::move(answer)]() mutable {
                        if (*m_newest != generation)
                            return;
                        m_answered = generation;
                        answer(std::move(result));
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }
    void cancel();
    // Whether the newest request is still to be answered.
    bool pending() const { return m_answered != *m_newest; }

private:
    QThread m_thread;
    QObject *m_worker; // lives on m_thread
    std::shared_ptr<std::atomic<quint64>> m_newest = std::make_shared<std::atomic<quint64>>(0);
    quint64 m_answered = 0;
};

} // namespace Export
