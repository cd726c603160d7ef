#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace keyloom
{
/** Runs actions on a thread of its own, each after its delay; actions due at the same time run
    in the order they were scheduled. Destroying it drops what has not run yet. */
class DelayedActions final
{
public:
    DelayedActions();
    ~DelayedActions();

    /** May be called from any thread, including from an action. */
    void schedule (int delayMs, std::function<void()> action);

private:
    using Clock = std::chrono::steady_clock;

    void run();

    std::mutex lock;
    std::condition_variable changed;
    std::multimap<Clock::time_point, std::function<void()>> pending;
    bool stopping = false;
    std::thread thread;
};
} // namespace keyloom
