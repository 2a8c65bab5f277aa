/*
 * Runs jobs one at a time on a low-priority thread and numbers each request, so a newer number
 * voids older answers.
 */
#include "BackgroundWork.h"

namespace Export {

BackgroundWork::BackgroundWork(QObject *parent) : QObject(parent), m_worker(new QObject)
{
    m_worker->moveToThread(&m_thread);
    m_thread.start(QThread::LowPriority);
}

BackgroundWork::~BackgroundWork()
{
    cancel();
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

void BackgroundWork::cancel()
{
    // The new number counts as answered at once, so pending() turns false.
    m_answered = ++*m_newest;
}

} // namespace Export
