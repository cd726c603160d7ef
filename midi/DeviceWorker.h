#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <juce_events/juce_events.h>
#include <memory>
#include <mutex>
#include <thread>

namespace keyloom
{
/** Where device work runs (opening ports, transfers), one job at a time in the order given, on a
    thread of its own, so that the message thread only draws and reacts. A job reports back through
    report(), whose calls run on the message thread in order, and only while the worker exists.
    Create, use and destroy it on the message thread. */
class DeviceWorker final
{
public:
    /** What a job checks between two steps of its work (two batches, two packets): once it is
        set, the job stops there and returns. */
    using StopRequest = std::atomic<bool>;
    using Job = std::function<void (const StopRequest&)>;

    DeviceWorker();

    /** Ends the worker as stop() does. */
    ~DeviceWorker();

    /** Asks the running job to stop, drops those waiting and returns once the thread has ended;
        reports not yet delivered are dropped, and later jobs are not run. */
    void stop();

    /** Queues the job behind those already given. */
    void start (Job job);

    /** Asks the running job to stop at its next step and drops those waiting. */
    void requestStop();

    /** From a job: runs the function on the message thread, unless the worker is destroyed first. */
    void report (std::function<void()> onMessageThread);

private:
    void run();

    std::mutex lock;
    std::condition_variable wakeUp;
    std::deque<Job> jobs;
    bool jobRunning = false;
    bool ending = false;
    StopRequest stopRequested { false };

    // Shared with the reports in flight; read and cleared on the message thread only.
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (DeviceWorker)
};
} // namespace keyloom
