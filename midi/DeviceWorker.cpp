/*
 * Runs queued jobs one after another on a single thread. start() adds a job under the lock and
 * wakes run(), which takes the oldest and calls it with the stop flag; results travel back as
 * calls posted to the message thread.
 */
#include "DeviceWorker.h"

namespace keyloom
{
DeviceWorker::DeviceWorker()
    : thread ([this]
              { run(); })
{
}

DeviceWorker::~DeviceWorker()
{
    stop();
}

void DeviceWorker::stop()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (! thread.joinable())
        return;

    {
        const std::lock_guard<std::mutex> guard (lock);
        ending = true;
        jobs.clear();
        stopRequested = true;
    }

    wakeUp.notify_all();
    // Joined before alive is cleared, so no job can still be calling report(); calls already
    // posted then find false and do nothing.
    thread.join();
    *alive = false;
}

void DeviceWorker::start (Job job)
{
    {
        const std::lock_guard<std::mutex> guard (lock);

        if (ending)
            return;

        jobs.push_back (std::move (job));
    }

    wakeUp.notify_all();
}

void DeviceWorker::requestStop()
{
    const std::lock_guard<std::mutex> guard (lock);
    jobs.clear();

    if (jobRunning)
        stopRequested = true;
}

void DeviceWorker::report (std::function<void()> onMessageThread)
{
    juce::MessageManager::callAsync ([alive = alive, onMessageThread = std::move (onMessageThread)]
                                     {
                                         if (*alive)
                                             onMessageThread(); });
}

void DeviceWorker::run()
{
    std::unique_lock<std::mutex> guard (lock);

    for (;;)
    {
        wakeUp.wait (guard, [this]
                     { return ending || ! jobs.empty(); });

        if (ending)
            return;

        auto job = std::move (jobs.front());
        jobs.pop_front();
        jobRunning = true;
        // Cleared under the lock, so a request aimed at the previous job does not stop this one.
        stopRequested = false;
        guard.unlock();

        // Called unlocked, so start() and requestStop() need not wait for a long job.
        job (stopRequested);

        guard.lock();
        jobRunning = false;
    }
}
} // namespace keyloom
