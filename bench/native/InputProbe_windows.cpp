/*
 * Measures how many of the key presses and repaint requests sent to a small window of its own come
 * back to it as messages. A sender thread injects the keys and asks for the repaints, while the
 * window procedure counts what arrives on the thread that made the window, so that thread has to
 * dispatch messages while the sender runs. The four counters are atomic because both threads use
 * them. Stopping joins the sender before the counts are read.
 */
#include "../InputProbe.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <windows.h>

namespace keyloom
{

struct InputProbe::Window
{
    Window()
    {
        // The result of the registration is not looked at: for a second probe in the same process
        // the class name is already registered, and creating the window by that name still works.
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof (windowClass);
        windowClass.lpfnWndProc = &Window::procedure;
        windowClass.hInstance = ::GetModuleHandleW (nullptr);
        windowClass.lpszClassName = L"KeyloomInputProbe";
        ::RegisterClassExW (&windowClass);

        handle = ::CreateWindowExW (0, windowClass.lpszClassName, L"Input probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 240, 120, nullptr, nullptr, windowClass.hInstance, nullptr);

        // Messages sent while the window is being created find no pointer here and get the default
        // handling; counting begins once it is stored.
        if (handle != nullptr)
            ::SetWindowLongPtrW (handle, GWLP_USERDATA, (LONG_PTR) this);
    }

    ~Window()
    {
        // The sender uses the handle, so it has to end before the window goes. Windows lets only
        // the thread that made a window destroy it.
        stop();

        if (handle != nullptr)
            ::DestroyWindow (handle);
    }

    void start (int intervalMs)
    {
        // Assigning to a thread that is still joinable would end the process, and an old sender
        // could still add to the counters being cleared.
        stop();
        keysSent = keysReceived = paintsAsked = paintsReceived = 0;

        // The keys go to the focus of the foreground window; asked for when the window was
        // made, under Wine it did not stay so.
        ::SetForegroundWindow (handle);
        ::SetFocus (handle);

        sending = true;
        sender = std::thread ([this, intervalMs]
                              {
                                  while (sending)
                                  {
                                      INPUT press[2] {};
                                      press[0].type = INPUT_KEYBOARD;
                                      press[0].ki.wVk = VK_F24; // a key nothing answers
                                      press[1] = press[0];
                                      press[1].ki.dwFlags = KEYEVENTF_KEYUP;

                                      // One press is two events, down and up, and counts once,
                                      // when both were inserted.
                                      if (::SendInput (2, press, sizeof (INPUT)) == 2)
                                          ++keysSent;

                                      if (::InvalidateRect (handle, nullptr, FALSE))
                                          ++paintsAsked;

                                      std::this_thread::sleep_for (std::chrono::milliseconds (intervalMs));
                                  } });
    }

    void stop()
    {
        sending = false;

        if (sender.joinable())
            sender.join();
    }

    static LRESULT CALLBACK procedure (HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (auto* self = (Window*) ::GetWindowLongPtrW (handle, GWLP_USERDATA))
        {
            if (message == WM_KEYDOWN)
            {
                // Only the key-down is counted, which matches one count per pair sent; the key-up
                // goes to the default handling.
                ++self->keysReceived;
                return 0;
            }

            if (message == WM_PAINT)
            {
                // Beginning and ending the paint marks the window as drawn; without it Windows
                // would go on asking. Requests made before a paint are merged into one, so fewer
                // paints than requests can arrive.
                PAINTSTRUCT paint;
                ::BeginPaint (handle, &paint);
                ::EndPaint (handle, &paint);
                ++self->paintsReceived;
                return 0;
            }
        }

        return ::DefWindowProcW (handle, message, wParam, lParam);
    }

    HWND handle = nullptr;
    std::atomic<bool> sending { false };
    std::atomic<int> keysSent { 0 }, keysReceived { 0 }, paintsAsked { 0 }, paintsReceived { 0 };
    std::thread sender;
};

InputProbe::InputProbe()
    : window (std::make_unique<Window>()) {}
InputProbe::~InputProbe() = default;

bool InputProbe::isAvailable() const { return window->handle != nullptr; }

void InputProbe::startSending (int intervalMs) { window->start (intervalMs); }

InputProbe::Counts InputProbe::stopSending()
{
    window->stop();
    // The sent counts are final once the sender has joined; messages still queued for the window
    // are not in the received counts.
    return { window->keysSent, window->keysReceived, window->paintsAsked, window->paintsReceived };
}

} // namespace keyloom
