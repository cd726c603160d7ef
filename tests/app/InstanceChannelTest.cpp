/*
 * Runs an InstanceListener and InstanceChannel::handOver against each other within one process, at
 * the address the fixture picks for the test. The result of handOver tells how the sender fared,
 * while the listener's callback fills the fixture's received list. Tests therefore hand over
 * first, run the message loop through waitForDeliveries, and only then compare texts. RawPeer goes
 * around handOver and writes bytes straight to the pipe or socket, to check that a malformed or
 * stalled peer gets no receipt and leaves the listener working.
 */
#include "InstanceChannelTest.h"

#include <future>
#include <string>

#if ! JUCE_WINDOWS
#include <sys/socket.h>
#include <sys/un.h>
#endif

namespace keyloom
{

namespace
{
    // A peer that speaks the channel's transport but not necessarily its handover.
    struct RawPeer
    {
        // Sends the payload, then waits holdMs or says it has finished; true if a receipt came back.
        static bool sendAndGetReceipt (const juce::String& address, const std::string& payload, int holdMs)
        {
#if JUCE_WINDOWS
            // The pipe has one instance: while the listener still serves the last peer, a client
            // waits its turn, as every pipe client must.
            auto pipe = INVALID_HANDLE_VALUE;

            for (int attempt = 0; attempt < 50 && pipe == INVALID_HANDLE_VALUE; ++attempt)
            {
                pipe = ::CreateFileW (address.toWideCharPointer(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);

                // A busy pipe that comes free within 100 ms is tried again at once; a wait that
                // runs out, or another error, sleeps 100 ms more. One try thus costs about 200 ms
                // at most, and 50 tries about 10 seconds.
                if (pipe == INVALID_HANDLE_VALUE && ! (::GetLastError() == ERROR_PIPE_BUSY && ::WaitNamedPipeW (address.toWideCharPointer(), 100)))
                    ::Sleep (100);
            }

            EXPECT_NE (pipe, INVALID_HANDLE_VALUE);
            DWORD mode = PIPE_READMODE_MESSAGE, count = 0;
            ::SetNamedPipeHandleState (pipe, &mode, nullptr, nullptr);

            if (! payload.empty())
                ::WriteFile (pipe, payload.data(), (DWORD) payload.size(), &count, nullptr);

            // A pipe has no half-close: a peer that has finished either waits for the reply or hangs up.
            if (holdMs > 0)
                juce::Thread::sleep (holdMs);
            else if (payload.empty())
                return ! ::CloseHandle (pipe);

            char reply = 0;
            // A read that fails because the listener hung up counts as no receipt, just like one
            // that brings no byte.
            const bool replied = ::ReadFile (pipe, &reply, 1, &count, nullptr) && count == 1;
            ::CloseHandle (pipe);
            return replied;
#else
            const auto fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un socketAddress {};
            socketAddress.sun_family = AF_UNIX;
            // The size bounds the copy, as sun_path is a short fixed array; a longer path would be
            // cut and the connect would miss the listener.
            address.copyToUTF8 (socketAddress.sun_path, sizeof (socketAddress.sun_path));
            EXPECT_EQ (::connect (fd, reinterpret_cast<const sockaddr*> (&socketAddress), sizeof (socketAddress)), 0);
            ::send (fd, payload.data(), payload.size(), MSG_NOSIGNAL);

            // While the peer holds, its sending side stays open and the listener sees no end of
            // input. The shutdown marks the end but leaves the receiving side open for the
            // receipt.
            if (holdMs > 0)
                juce::Thread::sleep (holdMs);
            else
                ::shutdown (fd, SHUT_WR);

            char reply = 0;
            // Blocks until a byte comes or the listener closes the connection; 0 (closed) and -1
            // (error) both mean no receipt.
            const bool replied = ::recv (fd, &reply, 1, 0) > 0;
            ::close (fd);
            return replied;
#endif
        }
    };
} // namespace

TEST_F (InstanceChannelTest, DeliversEachCommandLineUnchanged)
{
    auto listener = makeListener();
    ASSERT_TRUE (listener->start().wasOk());

    // The UTF-8 literal is in two pieces because a hex escape swallows every hex digit after it:
    // joined, \x9f and the e would be read as \x9fe. The 60000 characters stay below the length
    // that is refused.
    const juce::StringArray commandLines {
        "",
        "--open song.keyloom",
        "\"a file name with blanks.keyloom\" --flag",
        juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f"
                                              "e \xe2\x9c\x93")),
        juce::String::repeatedString ("x", 60000),
    };

    for (const auto& commandLine : commandLines)
    {
        const auto result = InstanceChannel::handOver (address, commandLine, 2000);
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    }

    ASSERT_TRUE (waitForDeliveries (commandLines.size()));
    // Compares order as well as content, so a swapped, doubled or altered command line fails.
    EXPECT_EQ (texts (received), texts (commandLines));
}

TEST_F (InstanceChannelTest, FailsWithinItsTimeWhenNobodyListens)
{
    const auto started = juce::Time::getMillisecondCounter();
    const auto result = InstanceChannel::handOver (address, "--flag", 300);
    // Both counts are unsigned 32-bit values, so the difference holds even if the counter wraps in
    // between.
    const auto elapsed = juce::Time::getMillisecondCounter() - started;

    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains (address)) << result.getErrorMessage();
    // The bounds leave slack around the 300 ms: a little below for coarse timers, plenty above for
    // a loaded machine.
    EXPECT_GE (elapsed, 250u);
    EXPECT_LT (elapsed, 2000u);
}

TEST_F (InstanceChannelTest, RefusesACommandLineTooLongToHandOver)
{
    // With a listener running, the failure below cannot come from an empty address.
    auto listener = makeListener();
    ASSERT_TRUE (listener->start().wasOk());

    EXPECT_TRUE (InstanceChannel::handOver (address, juce::String::repeatedString ("x", 70000), 1000).failed());
}

// The running instance may still be between JUCE's instance check and listening.
TEST_F (InstanceChannelTest, WaitsForAListenerThatStartsLate)
{
    // The future from std::async waits for its task when destroyed, so even an ASSERT that returns
    // early cannot leave the task using a fixture that is gone.
    auto handOver = std::async (std::launch::async, [this]
                                { return InstanceChannel::handOver (address, "late", 5000); });

    // Gives the sender time to find nobody listening, well within its 5000 ms.
    juce::Thread::sleep (300);
    auto listener = makeListener();
    ASSERT_TRUE (listener->start().wasOk());

    ASSERT_TRUE (waitForDeliveries (1));
    const auto result = handOver.get();
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ (texts (received), std::vector<juce::String> { "late" });
}

TEST_F (InstanceChannelTest, LeavesALiveListenerAlone)
{
    auto first = makeListener();
    ASSERT_TRUE (first->start().wasOk());

    auto second = makeListener();
    EXPECT_TRUE (second->start().failed());
    // Destroying the listener that failed to start must not take the address away from the first
    // one, which the next handover checks.
    second.reset();

    EXPECT_TRUE (InstanceChannel::handOver (address, "still here", 2000).wasOk());
    ASSERT_TRUE (waitForDeliveries (1));
    EXPECT_EQ (texts (received), std::vector<juce::String> { "still here" });
}

TEST_F (InstanceChannelTest, DeliversNothingAfterTheListenerIsGone)
{
    auto listener = makeListener();
    ASSERT_TRUE (listener->start().wasOk());
    ASSERT_TRUE (InstanceChannel::handOver (address, "too late", 2000).wasOk());

    // The handover has succeeded, but the test has not run the message loop since, so a delivery
    // may still be pending. It must not reach the callback once the listener is destroyed.
    listener.reset();

    EXPECT_FALSE (waitForDeliveries (1, 300));
}

TEST_F (InstanceChannelTest, IgnoresPeersThatDoNotHandOverACommandLine)
{
    struct Case
    {
        // Used twice: as the trace label and as the command line handed over properly after the
        // peer.
        const char* name;
        std::string payload;
        int holdMs;
    };

    const Case cases[]
    {
        { "connects and hangs up", "", 0 },
            { "sends text without the opening line", "--open song.keyloom", 0 },
            { "sends bytes that are not UTF-8", std::string (protocolPrefix) + "\xff\xfe\x80", 0 },
            { "sends more than a command line may hold", std::string (protocolPrefix) + std::string (70000, 'x'), 0 },
#if JUCE_WINDOWS
            // A pipe's message arrives whole or not at all.
            { "stays connected without sending", "", 1500 },
#else
            { "stays connected without finishing", std::string (protocolPrefix) + "unfinished", 1500 },
#endif
    };

    auto listener = makeListener();
    ASSERT_TRUE (listener->start().wasOk());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (RawPeer::sendAndGetReceipt (address, c.payload, c.holdMs)) << "a receipt was sent";

        // A proper handover straight after each bad peer shows that the listener still serves.
        EXPECT_TRUE (InstanceChannel::handOver (address, c.name, 3000).wasOk());
    }

    ASSERT_TRUE (waitForDeliveries (juce::numElementsInArray (cases)));
    juce::StringArray expected;

    for (const auto& c : cases)
        expected.add (c.name);

    // Only the names may arrive; text delivered from a peer's payload would make the lists differ.
    EXPECT_EQ (texts (received), texts (expected));
}

} // namespace keyloom
