#include "InstanceChannel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr char protocolPrefix[] = "Keyloom command line\n";

// As a vector, a failed comparison prints the texts.
std::vector<juce::String> texts (const juce::StringArray& strings)
{
    return { strings.begin(), strings.end() };
}

juce::File makePrivateFolder (const juce::String& name)
{
    // ctest runs tests in parallel processes; the process id keeps their folders apart.
    const auto unique = name + "-" + juce::String (::getpid());
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (unique, {}, false);
    folder.createDirectory();
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    return folder;
}

sockaddr_un addressOf (const juce::File& file)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    file.getFullPathName().copyToUTF8 (address.sun_path, sizeof (address.sun_path));
    return address;
}

int connectRaw (const juce::File& file)
{
    const auto fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    const auto address = addressOf (file);

    if (::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
    {
        ::close (fd);
        return -1;
    }

    return fd;
}

// Leaves a socket file that nobody listens on, as a crashed instance does.
void leaveStaleSocket (const juce::File& file)
{
    const auto fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    const auto address = addressOf (file);
    ::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address));
    ::listen (fd, 1);
    ::close (fd);
}
} // namespace

class InstanceChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = makePrivateFolder ("keyloom-channel-test");
        socketFile = folder.getChildFile ("Keyloom.socket");
    }

    // juce::File takes a socket for a folder and cannot delete it.
    void TearDown() override { std::filesystem::remove_all (folder.getFullPathName().toStdString()); }

    std::unique_ptr<InstanceListener> makeListener()
    {
        return std::make_unique<InstanceListener> (socketFile, [this] (const juce::String& commandLine)
                                                   { received.add (commandLine); });
    }

    // Runs the message loop until `count` command lines have arrived or the time is up.
    bool waitForDeliveries (int count, int timeoutMs = 3000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (received.size() < count && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return received.size() >= count;
    }

    juce::File folder, socketFile;
    juce::StringArray received;
};

TEST_F (InstanceChannelTest, DeliversEachCommandLineUnchanged)
{
    auto listener = makeListener();
    ASSERT_TRUE (listener->start().wasOk());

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
        const auto result = InstanceChannel::handOver (socketFile, commandLine, 2000);
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    }

    ASSERT_TRUE (waitForDeliveries (commandLines.size()));
    EXPECT_EQ (texts (received), texts (commandLines));
}

TEST_F (InstanceChannelTest, FailsWithinItsTimeWhenNobodyListens)
{
    const auto started = juce::Time::getMillisecondCounter();
    const auto result = InstanceChannel::handOver (socketFile, "--flag", 300);
    const auto elapsed = juce::Time::getMillisecondCounter() - started;

    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains (socketFile.getFullPathName())) << result.getErrorMessage();
    EXPECT_GE (elapsed, 250u);
    EXPECT_LT (elapsed, 2000u);
}

TEST_F (InstanceChannelTest, RefusesACommandLineTooLongToHandOver)
{
    auto listener = makeListener();
    ASSERT_TRUE (listener->start().wasOk());

    EXPECT_TRUE (InstanceChannel::handOver (socketFile, juce::String::repeatedString ("x", 70000), 1000).failed());
}

// The running instance may still be between JUCE's instance check and listening.
TEST_F (InstanceChannelTest, WaitsForAListenerThatStartsLate)
{
    auto handOver = std::async (std::launch::async, [this]
                                { return InstanceChannel::handOver (socketFile, "late", 5000); });

    juce::Thread::sleep (300);
    auto listener = makeListener();
    ASSERT_TRUE (listener->start().wasOk());

    ASSERT_TRUE (waitForDeliveries (1));
    const auto result = handOver.get();
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ (texts (received), std::vector<juce::String> { "late" });
}

TEST_F (InstanceChannelTest, ReplacesASocketLeftByACrashedInstance)
{
    leaveStaleSocket (socketFile);
    ASSERT_TRUE (socketFile.exists());
    EXPECT_TRUE (InstanceChannel::handOver (socketFile, "too early", 100).failed());

    auto listener = makeListener();
    const auto started = listener->start();
    ASSERT_TRUE (started.wasOk()) << started.getErrorMessage();

    EXPECT_TRUE (InstanceChannel::handOver (socketFile, "after the crash", 2000).wasOk());
    ASSERT_TRUE (waitForDeliveries (1));
    EXPECT_EQ (texts (received), std::vector<juce::String> { "after the crash" });
}

TEST_F (InstanceChannelTest, LeavesALiveListenerAndOtherFilesAlone)
{
    {
        SCOPED_TRACE ("a live listener");
        auto first = makeListener();
        ASSERT_TRUE (first->start().wasOk());

        auto second = makeListener();
        EXPECT_TRUE (second->start().failed());
        second.reset();

        EXPECT_TRUE (InstanceChannel::handOver (socketFile, "still here", 2000).wasOk());
        ASSERT_TRUE (waitForDeliveries (1));
        EXPECT_EQ (texts (received), std::vector<juce::String> { "still here" });
    }

    {
        SCOPED_TRACE ("a file that is not a socket");
        ASSERT_TRUE (socketFile.replaceWithText ("not a socket"));

        auto listener = makeListener();
        EXPECT_TRUE (listener->start().failed());
        listener.reset();

        EXPECT_EQ (socketFile.loadFileAsString(), "not a socket");
    }
}

TEST_F (InstanceChannelTest, RemovesOnlyItsOwnSocketWhenDestroyed)
{
    auto older = makeListener();
    ASSERT_TRUE (older->start().wasOk());
    older.reset();
    EXPECT_FALSE (socketFile.exists());

    // An instance whose socket file was taken over by a newer one leaves the newer file alone.
    auto stale = makeListener();
    ASSERT_TRUE (stale->start().wasOk());
    ASSERT_EQ (::unlink (socketFile.getFullPathName().toRawUTF8()), 0);
    auto newer = makeListener();
    ASSERT_TRUE (newer->start().wasOk());
    stale.reset();

    EXPECT_TRUE (InstanceChannel::handOver (socketFile, "newer", 2000).wasOk());
    ASSERT_TRUE (waitForDeliveries (1));
    EXPECT_EQ (texts (received), std::vector<juce::String> { "newer" });
}

TEST_F (InstanceChannelTest, DeliversNothingAfterTheListenerIsGone)
{
    auto listener = makeListener();
    ASSERT_TRUE (listener->start().wasOk());
    ASSERT_TRUE (InstanceChannel::handOver (socketFile, "too late", 2000).wasOk());

    listener.reset();

    EXPECT_FALSE (waitForDeliveries (1, 300));
}

TEST_F (InstanceChannelTest, IgnoresPeersThatDoNotHandOverACommandLine)
{
    struct Case
    {
        const char* name;
        std::string payload;
        int holdMs;
    };

    const Case cases[] {
        { "connects and hangs up", "", 0 },
        { "sends text without the opening line", "--open song.keyloom", 0 },
        { "sends bytes that are not UTF-8", std::string (protocolPrefix) + "\xff\xfe\x80", 0 },
        { "sends more than a command line may hold", std::string (protocolPrefix) + std::string (70000, 'x'), 0 },
        { "stays connected without finishing", std::string (protocolPrefix) + "unfinished", 1500 },
    };

    auto listener = makeListener();
    ASSERT_TRUE (listener->start().wasOk());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto fd = connectRaw (socketFile);
        ASSERT_GE (fd, 0);
        ::send (fd, c.payload.data(), c.payload.size(), MSG_NOSIGNAL);

        if (c.holdMs > 0)
            juce::Thread::sleep (c.holdMs);
        else
            ::shutdown (fd, SHUT_WR);

        char reply = 0;
        EXPECT_LE (::recv (fd, &reply, 1, 0), 0) << "a receipt was sent";
        ::close (fd);

        EXPECT_TRUE (InstanceChannel::handOver (socketFile, c.name, 3000).wasOk());
    }

    ASSERT_TRUE (waitForDeliveries (juce::numElementsInArray (cases)));
    juce::StringArray expected;

    for (const auto& c : cases)
        expected.add (c.name);

    EXPECT_EQ (texts (received), texts (expected));
}

// Needs root, to act as another user: the listener must not take a command line from one.
TEST_F (InstanceChannelTest, IgnoresAHandOverFromAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";

    auto listener = makeListener();
    ASSERT_TRUE (listener->start().wasOk());

    // Let the other user reach the socket, so that only the listener's own check stands in the way.
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    ::chmod (socketFile.getFullPathName().toRawUTF8(), 0777);

    // The child only makes system calls: after fork() in a process with threads nothing else is safe.
    const std::string message = std::string (protocolPrefix) + "intruder";
    const auto address = addressOf (socketFile);
    const auto child = ::fork();
    ASSERT_GE (child, 0);

    if (child == 0)
    {
        const uid_t nobody = 65534;

        if (::setgid (nobody) != 0 || ::setuid (nobody) != 0)
            ::_exit (2);

        const auto fd = ::socket (AF_UNIX, SOCK_STREAM, 0);

        if (::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
            ::_exit (3);

        ::send (fd, message.data(), message.size(), MSG_NOSIGNAL);
        ::shutdown (fd, SHUT_WR);
        char reply = 0;
        ::_exit (::recv (fd, &reply, 1, 0) > 0 ? 1 : 0);
    }

    int status = 0;
    ::waitpid (child, &status, 0);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0) << "1: a receipt went to the other user, 2: could not switch user, 3: could not connect";

    EXPECT_TRUE (InstanceChannel::handOver (socketFile, "owner", 2000).wasOk());
    ASSERT_TRUE (waitForDeliveries (1));
    EXPECT_FALSE (waitForDeliveries (2, 200));
    EXPECT_EQ (texts (received), std::vector<juce::String> { "owner" });
}

TEST (InstanceChannelSocketFile, LivesInAFolderOnlyTheUserCanEnter)
{
    enum class Expect
    {
        inRuntimeDir,
        inFallback,
        refused
    };

    struct Case
    {
        const char* name;
        int runtimeDirMode; // 0: no such folder given
        bool relativeRuntimeDir;
        int fallbackMode; // 0: fallback folder not there yet, -1: a symbolic link to a private folder
        Expect expect;
    };

    const Case cases[] {
        { "private runtime folder", 0700, false, 0, Expect::inRuntimeDir },
        { "no runtime folder", 0, false, 0, Expect::inFallback },
        { "relative runtime folder", 0700, true, 0, Expect::inFallback },
        { "runtime folder others can enter", 0755, false, 0, Expect::inFallback },
        { "private fallback folder already there", 0, false, 0700, Expect::inFallback },
        { "fallback folder others can enter", 0, false, 0755, Expect::refused },
        { "fallback folder is a link", 0, false, -1, Expect::refused },
    };

    const auto fallbackName = "Keyloom-" + juce::String ((juce::uint64)::geteuid());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto root = makePrivateFolder ("keyloom-socket-file-test");
        const auto runtime = root.getChildFile ("run");
        const auto fallbackParent = root.getChildFile ("tmp");
        const auto fallback = fallbackParent.getChildFile (fallbackName);
        fallbackParent.createDirectory();

        juce::String runtimeDir;

        if (c.runtimeDirMode != 0)
        {
            runtime.createDirectory();
            ::chmod (runtime.getFullPathName().toRawUTF8(), (mode_t) c.runtimeDirMode);
            runtimeDir = c.relativeRuntimeDir ? juce::String ("run") : runtime.getFullPathName();
        }

        if (c.fallbackMode > 0)
        {
            fallback.createDirectory();
            ::chmod (fallback.getFullPathName().toRawUTF8(), (mode_t) c.fallbackMode);
        }
        else if (c.fallbackMode < 0)
        {
            const auto target = root.getChildFile ("elsewhere");
            target.createDirectory();
            ::chmod (target.getFullPathName().toRawUTF8(), 0700);
            ASSERT_TRUE (target.createSymbolicLink (fallback, false));
        }

        juce::File socketFile;
        const auto result = InstanceChannel::findSocketFile (runtimeDir, fallbackParent, socketFile);

        switch (c.expect)
        {
            case Expect::inRuntimeDir:
                EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
                EXPECT_EQ (socketFile, runtime.getChildFile ("Keyloom.socket"));
                break;

            case Expect::inFallback:
            {
                EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
                EXPECT_EQ (socketFile, fallback.getChildFile ("Keyloom.socket"));
                struct stat info;
                ASSERT_EQ (::lstat (fallback.getFullPathName().toRawUTF8(), &info), 0);
                EXPECT_EQ (info.st_mode & 0777, 0700u);
                break;
            }

            case Expect::refused:
                EXPECT_TRUE (result.failed());
                EXPECT_TRUE (result.getErrorMessage().contains (fallback.getFullPathName())) << result.getErrorMessage();
                break;
        }

        root.deleteRecursively();
    }
}
