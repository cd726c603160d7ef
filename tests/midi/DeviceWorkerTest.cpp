/*
 * Tests the worker that runs device jobs one after another on a thread of its own and hands their
 * reports to the message thread. Reports arrive only while the message loop is dispatched, so the
 * tests pump it where they expect a report or want to prove that none comes. A held job keeps the
 * worker busy at a known point, which lets a test queue further jobs behind it and then stop the
 * worker, for good with stop() or for the jobs given so far with requestStop().
 */
#include "DeviceWorker.h"
#include "../MessageLoop.h"

#include <future>
#include <gtest/gtest.h>

namespace keyloom
{

namespace
{
    // A job that holds the worker until the test lets it go, or until it is asked to stop.
    struct HeldJob
    {
        std::promise<void> started;
        // No test here fulfils this, so a held job returns only through a stop request.
        std::promise<void> release;
        std::atomic<bool> sawStopRequest { false };

        // Call it once per object, as a promise gives out its future a single time. The future is
        // shared because a plain one could not be copied along with the lambda. The job keeps a
        // pointer to this object, which must therefore outlive it.
        DeviceWorker::Job job()
        {
            return [this, released = release.get_future().share()] (const DeviceWorker::StopRequest& stopRequested)
            {
                started.set_value();

                // Waits in steps of 1 ms so that a stop request is noticed soon.
                while (released.wait_for (std::chrono::milliseconds (1)) != std::future_status::ready)
                {
                    if (stopRequested)
                    {
                        sawStopRequest = true;
                        return;
                    }
                }
            };
        }
    };
} // namespace

TEST (DeviceWorker, RunsJobsInTurnOffTheMessageThreadAndReportsOnIt)
{
    DeviceWorker worker;
    std::vector<int> reports;
    // Atomic because the jobs count on the worker's thread; the two variables around it are
    // touched by reports and by the test itself.
    std::atomic<int> jobsOnTheMessageThread { 0 };
    bool reportsOnTheMessageThread = true;

    for (int i = 0; i < 3; ++i)
    {
        worker.start ([&, i] (const DeviceWorker::StopRequest&)
                      {
                          if (juce::MessageManager::getInstance()->isThisTheMessageThread())
                              ++jobsOnTheMessageThread;

                          // Takes i by value, since the loop has moved on by the time the report
                          // runs.
                          worker.report ([&, i]
                                         {
                                             reportsOnTheMessageThread &= juce::MessageManager::getInstance()->isThisTheMessageThread();
                                             reports.push_back (i); }); });
    }

    ASSERT_TRUE (dispatchUntil ([&]
                                { return reports.size() == 3; }));
    EXPECT_EQ (reports, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ (jobsOnTheMessageThread, 0);
    EXPECT_TRUE (reportsOnTheMessageThread);
}

// Closing a window while its device is busy: the job stops at its next step, the jobs waiting
// never run, nor one given after the end, and no report reaches what the window has destroyed.
TEST (DeviceWorker, EndingStopsTheRunningJobDropsTheRestAndTheirReports)
{
    // Declared outside the worker's scope, so all that the jobs refer to is still there when the
    // worker is destroyed.
    HeldJob held;
    bool laterJobRan = false;
    bool jobAfterTheEndRan = false;
    bool reported = false;

    {
        DeviceWorker worker;
        // This job is done before the held one starts, but nothing dispatches the message loop
        // until the worker has gone, so its report is still waiting at that moment.
        worker.start ([&] (const DeviceWorker::StopRequest&)
                      { worker.report ([&]
                                       { reported = true; }); });
        worker.start (held.job());
        worker.start ([&] (const DeviceWorker::StopRequest&)
                      { laterJobRan = true; });
        // Without this wait the stop could come before the held job had begun, and it would never
        // see the request.
        held.started.get_future().wait();

        worker.stop();
        worker.start ([&] (const DeviceWorker::StopRequest&)
                      { jobAfterTheEndRan = true; });
    }

    EXPECT_TRUE (held.sawStopRequest);
    EXPECT_FALSE (laterJobRan);
    EXPECT_FALSE (jobAfterTheEndRan);

    // Gives a report left in the message queue 20 ms in which to show itself.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (reported) << "a report ran after its worker had gone";
}

TEST (DeviceWorker, AStopRequestEndsTheRunningJobAndTheWaitingOnesButNotLaterOnes)
{
    DeviceWorker worker;
    HeldJob held;
    std::atomic<bool> waitingJobRan { false };
    std::promise<bool> laterJobSawStop;

    worker.start (held.job());
    worker.start ([&] (const DeviceWorker::StopRequest&)
                  { waitingJobRan = true; });
    held.started.get_future().wait();

    // The held and the waiting job were given before the request and the one below after it, which
    // is the line the test draws.
    worker.requestStop();
    worker.start ([&] (const DeviceWorker::StopRequest& stopRequested)
                  { laterJobSawStop.set_value (stopRequested); });

    auto later = laterJobSawStop.get_future();
    // The limit turns a job that never runs into a failure instead of a hang.
    ASSERT_EQ (later.wait_for (std::chrono::seconds (10)), std::future_status::ready);
    EXPECT_FALSE (later.get()) << "a stop request outlived the job it was for";
    EXPECT_TRUE (held.sawStopRequest);
    // Needs no further waiting: jobs run in turn, so the waiting job would have run before the
    // later one that has just answered.
    EXPECT_FALSE (waitingJobRan);
}

} // namespace keyloom
