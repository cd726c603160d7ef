/*
 * Checks how the instance channel treats its Unix socket file: when it replaces, keeps or removes
 * what lies at the path, whose messages it accepts, and which folder it picks. The fixture's tests
 * start listeners on one address, hand texts over to it and compare what arrived in received. The
 * last test needs no listener: it runs findSocketFile() over a table of folder setups.
 */
#include "InstanceChannelTest.h"

#include "native/InstanceChannel_linux.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace keyloom
{

namespace
{
    // The path must fit into sun_path with its terminating zero, 108 bytes on Linux; a longer one
    // would be cut.
    sockaddr_un addressOf (const juce::File& file)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        file.getFullPathName().copyToUTF8 (address.sun_path, sizeof (address.sun_path));
        return address;
    }

    // Leaves a socket file that nobody listens on, as a crashed instance does.
    void leaveStaleSocket (const juce::File& file)
    {
        // Binding creates the file and closing the descriptor does not remove it, so later
        // connections find the file but are refused.
        const auto fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
        const auto address = addressOf (file);
        ::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address));
        ::listen (fd, 1);
        ::close (fd);
    }

    // The socket file itself: what a crashed instance leaves, what another one finds there.
    class InstanceChannelSocketTest : public InstanceChannelTest
    {
    protected:
        void SetUp() override
        {
            InstanceChannelTest::SetUp();
            // The address is read only after the base class has done its own setup.
            socketFile = juce::File (address);
        }

        juce::File socketFile;
    };
} // namespace

TEST_F (InstanceChannelSocketTest, ReplacesASocketLeftByACrashedInstance)
{
    leaveStaleSocket (socketFile);
    ASSERT_TRUE (socketFile.exists());
    // Proves that the file is really dead: without a listener the hand-over has to fail. Its text
    // must not turn up later either, which the comparison at the end checks.
    EXPECT_TRUE (InstanceChannel::handOver (address, "too early", 100).failed());

    auto listener = makeListener();
    const auto started = listener->start();
    ASSERT_TRUE (started.wasOk()) << started.getErrorMessage();

    EXPECT_TRUE (InstanceChannel::handOver (address, "after the crash", 2000).wasOk());
    ASSERT_TRUE (waitForDeliveries (1));
    EXPECT_EQ (texts (received), std::vector<juce::String> { "after the crash" });
}

TEST_F (InstanceChannelSocketTest, LeavesAFileThatIsNotASocketAlone)
{
    ASSERT_TRUE (socketFile.replaceWithText ("not a socket"));

    auto listener = makeListener();
    EXPECT_TRUE (listener->start().failed());
    // Destroyed before the file is read, so that the check also covers the clean-up of a listener
    // that never started.
    listener.reset();

    EXPECT_EQ (socketFile.loadFileAsString(), "not a socket");
}

TEST_F (InstanceChannelSocketTest, RemovesOnlyItsOwnSocketWhenDestroyed)
{
    auto older = makeListener();
    ASSERT_TRUE (older->start().wasOk());
    older.reset();
    EXPECT_FALSE (socketFile.exists());

    // An instance whose socket file was taken over by a newer one leaves the newer file alone.
    auto stale = makeListener();
    ASSERT_TRUE (stale->start().wasOk());
    // Unlinking frees the path while the stale listener keeps its open socket. The newer one then
    // binds a different file under the same name.
    ASSERT_EQ (::unlink (socketFile.getFullPathName().toRawUTF8()), 0);
    auto newer = makeListener();
    ASSERT_TRUE (newer->start().wasOk());
    stale.reset();

    // Succeeds only if the newer socket file outlived the stale listener's destruction.
    EXPECT_TRUE (InstanceChannel::handOver (address, "newer", 2000).wasOk());
    ASSERT_TRUE (waitForDeliveries (1));
    EXPECT_EQ (texts (received), std::vector<juce::String> { "newer" });
}

// Needs root, to act as another user: the listener must not take a command line from one.
TEST_F (InstanceChannelSocketTest, IgnoresAHandOverFromAnotherUser)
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
    // Message and address are built before the fork, so the child has nothing to allocate.
    const auto socketAddress = addressOf (socketFile);
    const auto child = ::fork();
    ASSERT_GE (child, 0);

    if (child == 0)
    {
        const uid_t nobody = 65534;

        // The group has to change first: once the user is no longer root, the process may not
        // switch its group.
        if (::setgid (nobody) != 0 || ::setuid (nobody) != 0)
            ::_exit (2);

        const auto fd = ::socket (AF_UNIX, SOCK_STREAM, 0);

        if (::connect (fd, reinterpret_cast<const sockaddr*> (&socketAddress), sizeof (socketAddress)) != 0)
            ::_exit (3);

        ::send (fd, message.data(), message.size(), MSG_NOSIGNAL);
        ::shutdown (fd, SHUT_WR);
        // Shutting down the sending side marks the end of the message but still lets a reply come
        // in. A received byte is a receipt and gives exit code 1; a closed connection or an error
        // gives 0.
        char reply = 0;
        ::_exit (::recv (fd, &reply, 1, 0) > 0 ? 1 : 0);
    }

    int status = 0;
    ::waitpid (child, &status, 0);
    // The exit code below means something only if the child exited by itself and was not ended by
    // a signal.
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0) << "1: a receipt went to the other user, 2: could not switch user, 3: could not connect";

    EXPECT_TRUE (InstanceChannel::handOver (address, "owner", 2000).wasOk());
    ASSERT_TRUE (waitForDeliveries (1));
    // This wait has to run out: it gives a late text from the other user time to show up as a
    // second delivery.
    EXPECT_FALSE (waitForDeliveries (2, 200));
    EXPECT_EQ (texts (received), std::vector<juce::String> { "owner" });
}

TEST (InstanceChannelSocketFile, LivesInAFolderOnlyTheUserCanEnter)
{
    // The outcome wanted of findSocketFile(): a path in the given runtime folder, a path in the
    // per-user fallback folder, or an error.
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

    // An unsuitable runtime folder only leads to the fallback, but an unsuitable fallback is an
    // error, as there is no further place to go. So mode 0755 gives inFallback for the first and
    // refused for the second.
    const Case cases[] {
        { "private runtime folder", 0700, false, 0, Expect::inRuntimeDir },
        { "no runtime folder", 0, false, 0, Expect::inFallback },
        { "relative runtime folder", 0700, true, 0, Expect::inFallback },
        { "runtime folder others can enter", 0755, false, 0, Expect::inFallback },
        { "private fallback folder already there", 0, false, 0700, Expect::inFallback },
        { "fallback folder others can enter", 0, false, 0755, Expect::refused },
        { "fallback folder is a link", 0, false, -1, Expect::refused },
    };

    // Has to match the name findSocketFile() forms itself. The user id in it keeps users who share
    // the parent folder apart.
    const auto fallbackName = "Keyloom-" + juce::String ((juce::uint64)::geteuid());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh root for each case, so that no folder or mode carries over from the one before.
        const auto root = makePrivateFolder ("keyloom-socket-file-test");
        const auto runtime = root.getChildFile ("run");
        const auto fallbackParent = root.getChildFile ("tmp");
        const auto fallback = fallbackParent.getChildFile (fallbackName);
        fallbackParent.createDirectory();

        // Stays empty when the case gives no runtime folder.
        juce::String runtimeDir;

        if (c.runtimeDirMode != 0)
        {
            runtime.createDirectory();
            ::chmod (runtime.getFullPathName().toRawUTF8(), (mode_t) c.runtimeDirMode);
            // In the relative case the folder exists with mode 0700, so only the form of the path
            // can rule it out.
            runtimeDir = c.relativeRuntimeDir ? juce::String ("run") : runtime.getFullPathName();
        }

        if (c.fallbackMode > 0)
        {
            // The mode is set separately because the one a new folder gets depends on the umask.
            fallback.createDirectory();
            ::chmod (fallback.getFullPathName().toRawUTF8(), (mode_t) c.fallbackMode);
        }
        else if (c.fallbackMode < 0)
        {
            // The link's target is itself private, so a refusal can only be due to the link.
            const auto target = root.getChildFile ("elsewhere");
            target.createDirectory();
            ::chmod (target.getFullPathName().toRawUTF8(), 0700);
            ASSERT_TRUE (target.createSymbolicLink (fallback, false));
        }

        juce::File socketFile;
        const auto result = InstanceChannel::findSocketFile ("Keyloom", runtimeDir, fallbackParent, socketFile);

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
                // Unlike stat, lstat does not follow links, so this looks at the fallback folder
                // itself.
                ASSERT_EQ (::lstat (fallback.getFullPathName().toRawUTF8(), &info), 0);
                // The mask drops the file type bits: a private folder's 040700 becomes 0700. This
                // holds for a folder made by the call as well as for one already there.
                EXPECT_EQ (info.st_mode & 0777, 0700u);
                break;
            }

            case Expect::refused:
                EXPECT_TRUE (result.failed());
                // The message must name the offending folder, so that the user can find it.
                EXPECT_TRUE (result.getErrorMessage().contains (fallback.getFullPathName())) << result.getErrorMessage();
                break;
        }

        root.deleteRecursively();
    }
}

} // namespace keyloom
