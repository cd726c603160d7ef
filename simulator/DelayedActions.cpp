/*
 * One worker thread sleeps until the earliest entry in pending is due, then runs it with the mutex
 * released. Both schedule and the destructor change the shared fields under the mutex and then
 * wake that thread, which looks at them afresh.
 */
#include "DelayedActions.h"

namespace keyloom
{
DelayedActions::DelayedActions()
    : thread ([this]
              { run(); })
{
}

DelayedActions::~DelayedActions()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        stopping = true;
    }

    changed.notify_all();
    thread.join();
}

void DelayedActions::schedule (int delayMs, std::function<void()> action)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        // A multimap keeps equal keys in insertion order.
        pending.emplace (Clock::now() + std::chrono::milliseconds (delayMs), std::move (action));
    }

    changed.notify_all();
}

void DelayedActions::run()
{
    std::unique_lock<std::mutex> guard (lock);

    while (! stopping)
    {
        if (pending.empty())
        {
            changed.wait (guard);
            continue;
        }

        const auto first = pending.begin();

        if (Clock::now() < first->first)
        {
            // An earlier action may arrive meanwhile, so the loop picks the first entry again.
            changed.wait_until (guard, first->first);
            continue;
        }

        auto action = std::move (first->second);
        pending.erase (first);

        // Released because an action may call schedule, which takes this non-recursive mutex.
        guard.unlock();
        action();
        guard.lock();
    }
}
} // namespace keyloom
