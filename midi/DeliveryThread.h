#pragma once

#include "MidiBatch.h"
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace keyloom
{
/** A queue of batches and the thread that hands them, in order, to a sink. It gives a virtual
    port the asynchronous delivery of a real device: the sender only queues. */
class DeliveryThread final : public std::enable_shared_from_this<DeliveryThread>
{
public:
    using Sink = std::function<void (const MidiBatch&)>;

    static std::shared_ptr<DeliveryThread> start (Sink sink);

    ~DeliveryThread();

    /** Queues the batch; does nothing once stopped. */
    void push (MidiBatch batch);

    /** Drops what is still queued and ends the thread; call it once. From another thread it
        returns when the sink has returned for good; from the sink itself it returns at once and
        the thread ends as soon as the sink returns. */
    void stop();

    /** Waits until nothing is queued and the sink is not running; false on time-out. A batch
        pushed from another thread meanwhile may or may not be waited for. */
    bool waitUntilIdle (int timeoutMs);

private:
    explicit DeliveryThread (Sink sink);

    static void run (std::shared_ptr<DeliveryThread> self);

    std::mutex lock;
    std::condition_variable wakeUp;
    std::condition_variable idle;
    bool sinkRunning = false;
    std::deque<MidiBatch> queue;
    bool stopping = false;
    Sink sink;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (DeliveryThread)
};
} // namespace keyloom
