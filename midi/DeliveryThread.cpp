#include "DeliveryThread.h"

namespace keyloom
{
DeliveryThread::DeliveryThread (Sink sinkToUse)
    : sink (std::move (sinkToUse))
{
}

DeliveryThread::~DeliveryThread()
{
    // The thread holds a reference to this object until it ends, so it is never running here.
    jassert (! thread.joinable());
}

std::shared_ptr<DeliveryThread> DeliveryThread::start (Sink sink)
{
    std::shared_ptr<DeliveryThread> delivery (new DeliveryThread (std::move (sink)));
    delivery->thread = std::thread (&DeliveryThread::run, delivery);
    return delivery;
}

void DeliveryThread::push (MidiBatch batch)
{
    bool threadMayBeWaiting = false;

    {
        const std::lock_guard<std::mutex> guard (lock);

        if (stopping)
            return;

        // The thread waits only on an empty queue; skipping needless wake-ups keeps sends cheap.
        threadMayBeWaiting = queue.empty();
        queue.push_back (std::move (batch));
    }

    if (threadMayBeWaiting)
        wakeUp.notify_one();
}

void DeliveryThread::stop()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        jassert (! stopping);
        stopping = true;
        queue.clear();
    }

    wakeUp.notify_one();
    idle.notify_all();

    // A sink that removes its own port cannot wait for itself.
    if (std::this_thread::get_id() == thread.get_id())
        thread.detach();
    else
        thread.join();
}

bool DeliveryThread::waitUntilIdle (int timeoutMs)
{
    std::unique_lock<std::mutex> guard (lock);
    return idle.wait_for (guard, std::chrono::milliseconds (timeoutMs), [this]
                          { return stopping || (queue.empty() && ! sinkRunning); });
}

void DeliveryThread::run (std::shared_ptr<DeliveryThread> self)
{
    for (;;)
    {
        MidiBatch batch;

        {
            std::unique_lock<std::mutex> guard (self->lock);
            self->wakeUp.wait (guard, [&]
                               { return self->stopping || ! self->queue.empty(); });

            if (self->stopping)
                break;

            batch = std::move (self->queue.front());
            self->queue.pop_front();
            self->sinkRunning = true;
        }

        self->sink (batch);

        {
            const std::lock_guard<std::mutex> guard (self->lock);
            self->sinkRunning = false;
        }

        self->idle.notify_all();
    }

    // Release what the sink captured now rather than whenever the last port handle goes.
    self->sink = nullptr;
}
} // namespace keyloom
