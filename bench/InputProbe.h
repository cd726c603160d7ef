#pragma once

#include <memory>

namespace keyloom
{

// A small window of the benchmark's own that counts the key presses and paints the system's
// message loop hands it, while another thread keeps sending it both: whether input and painting
// get through while the loop is busy. Where the system offers no way to send real input, it is
// not available. Made and used on the message thread; the sending runs on a thread of its own.
class InputProbe
{
public:
    InputProbe();
    ~InputProbe();

    bool isAvailable() const;

    struct Counts
    {
        int keysSent = 0, keysReceived = 0, paintsAsked = 0, paintsReceived = 0;
    };

    // Sends a key press and asks for a paint every intervalMs until stopSending; counts from zero.
    void startSending (int intervalMs);
    Counts stopSending();

private:
    struct Window;
    std::unique_ptr<Window> window;
};

} // namespace keyloom
