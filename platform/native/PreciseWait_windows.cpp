#include "../PreciseWait.h"

#include <thread>
#include <windows.h>

#include <mmsystem.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace keyloom
{
namespace
{
    // A plain sleep on Windows ends on a tick of the system timer, 15.6 ms apart unless raised. A
    // high-resolution waitable timer (Windows 10 1803 and later) wakes within about half a
    // millisecond; without it the system timer is raised to 1 ms for as long as the program runs.
    // The last stretch is spent yielding, so that hundreds of short waits do not add up.
    constexpr auto spinMargin = std::chrono::microseconds (700);

    class WaitTimer
    {
    public:
        WaitTimer (const WaitTimer&) = delete;
        WaitTimer& operator= (const WaitTimer&) = delete;

        WaitTimer()
            : handle (::CreateWaitableTimerExW (nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS))
        {
            if (handle == nullptr)
            {
                raiseSystemTimerOnce();
                handle = ::CreateWaitableTimerExW (nullptr, nullptr, 0, TIMER_ALL_ACCESS);
            }
        }

        ~WaitTimer()
        {
            if (handle != nullptr)
                ::CloseHandle (handle);
        }

        // Falls back to Sleep, rounded down to whole milliseconds, should no timer be available.
        void sleepFor (std::chrono::nanoseconds span)
        {
            LARGE_INTEGER due;
            due.QuadPart = -(LONGLONG) (span.count() / 100); // relative, in 100 ns units

            if (handle != nullptr && ::SetWaitableTimer (handle, &due, 0, nullptr, nullptr, FALSE))
                ::WaitForSingleObject (handle, INFINITE);
            else
                ::Sleep ((DWORD) std::chrono::duration_cast<std::chrono::milliseconds> (span).count());
        }

    private:
        static void raiseSystemTimerOnce()
        {
            struct RaisedTimer
            {
                RaisedTimer() { ::timeBeginPeriod (1); }
                ~RaisedTimer() { ::timeEndPeriod (1); }
            };

            static const RaisedTimer raised;
        }

        HANDLE handle;
    };
} // namespace

void waitUntil (std::chrono::steady_clock::time_point deadline)
{
    thread_local WaitTimer timer;

    for (;;)
    {
        const auto left = deadline - std::chrono::steady_clock::now();

        if (left <= std::chrono::steady_clock::duration::zero())
            return;

        if (left > spinMargin)
            timer.sleepFor (left - spinMargin);
        else
            std::this_thread::yield();
    }
}
} // namespace keyloom
