/*
 * Carries a command line to the instance already running, over a Unix stream socket. The sender
 * connects, retrying until its deadline, sends the framed message, shuts its writing side and
 * waits for a one-byte receipt. The listener binds the socket file in start; its thread then takes
 * one sender at a time, checks the peer's user, reads to the end of the stream, unframes the
 * message, queues it for the receiver and answers. Both sides must use the same path, which
 * findDefaultAddress works out from the program name and the user.
 */
#include "InstanceChannel_linux.h"

#include "InstanceChannelCommon.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace keyloom
{

using namespace InstanceChannel;

namespace
{

    // Owns one descriptor and closes it on every way out of a scope; a negative one stands for a
    // failed call and is not closed.
    class Socket
    {
    public:
        Socket()
            : fd (::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
        explicit Socket (int descriptor)
            : fd (descriptor) {}

        ~Socket()
        {
            if (fd >= 0)
                ::close (fd);
        }

        int get() const { return fd; }
        // Leaves -1 behind, so the destructor does not close what the caller now owns.
        int release() { return std::exchange (fd, -1); }

    private:
        int fd;

        JUCE_DECLARE_NON_COPYABLE (Socket)
    };

    juce::String describeError (int error)
    {
        return juce::String (std::strerror (error));
    }

    juce::Result fail (const juce::String& what, int error)
    {
        return juce::Result::fail (what + ": " + describeError (error));
    }

    bool makeAddress (const juce::File& file, sockaddr_un& address)
    {
        const auto path = file.getFullPathName().toStdString();

        // The terminating zero must fit too: with Linux's 108-byte sun_path, a path of 107 bytes
        // is the longest accepted.
        if (path.size() >= sizeof (address.sun_path))
            return false;

        std::memset (&address, 0, sizeof (address));
        address.sun_family = AF_UNIX;
        std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
        return true;
    }

    juce::Result pathTooLong (const juce::File& file)
    {
        return juce::Result::fail ("The socket path " + file.getFullPathName() + " is too long");
    }

    // Returns 0 or the errno of the failed connect.
    int connectTo (int fd, const sockaddr_un& address)
    {
        return ::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0 ? 0 : errno;
    }

    bool bindTo (int fd, const sockaddr_un& address)
    {
        return ::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    }

    bool isPrivateDirectory (const juce::String& path)
    {
        struct stat info;

        // lstat does not follow a symbolic link, so a link to a private folder is refused. Any
        // permission for group or others fails the mask: 0700 & 077 is 0, but 0750 & 077 is 050.
        return ::lstat (path.toRawUTF8(), &info) == 0
               && S_ISDIR (info.st_mode)
               && info.st_uid == ::geteuid()
               && (info.st_mode & 077) == 0;
    }

    bool waitReadable (int fd, int timeoutMs)
    {
        pollfd entry { fd, POLLIN, 0 };
        int result;

        do
            result = ::poll (&entry, 1, timeoutMs);
        while (result < 0 && errno == EINTR);

        // Also true when the peer has hung up, as poll reports that as an event; the recv that
        // follows then returns 0 or an error. An interrupted wait starts again with the full
        // timeout.
        return result > 0;
    }

    bool sendAll (int fd, const char* data, size_t size)
    {
        while (size > 0)
        {
            // Without MSG_NOSIGNAL, a peer that has closed its end would raise SIGPIPE, which ends
            // the program by default; this way the send fails with EPIPE.
            const auto sent = ::send (fd, data, size, MSG_NOSIGNAL);

            if (sent < 0)
            {
                if (errno == EINTR)
                    continue;

                return false;
            }

            // A stream socket may take only part of the data, so the rest goes out in the next
            // round.
            data += sent;
            size -= (size_t) sent;
        }

        return true;
    }

    // Shutting the writing side marks the end of the message: the listener reads until recv
    // returns 0 and would otherwise wait until its own timeout. The reading side stays open for
    // the receipt.
    juce::Result exchange (int fd, const std::string& message, juce::uint32 deadline)
    {
        if (! sendAll (fd, message.data(), message.size()))
            return fail ("Cannot hand the command line to the running instance", errno);

        ::shutdown (fd, SHUT_WR);
        char reply = 0;

        if (waitReadable (fd, millisecondsUntil (deadline)) && ::recv (fd, &reply, 1, 0) == 1 && reply == receipt)
            return juce::Result::ok();

        return juce::Result::fail ("The running instance did not confirm the command line");
    }

    // Removes the socket file of an instance that crashed. A file that is not a socket, or one
    // that a live listener answers on, stays.
    juce::Result removeStaleSocket (const juce::File& file, const sockaddr_un& address)
    {
        const auto path = file.getFullPathName();
        struct stat info;

        if (::lstat (path.toRawUTF8(), &info) != 0 || ! S_ISSOCK (info.st_mode))
            return juce::Result::fail (path + " exists and is not a socket");

        Socket probe;
        // A socket file outlives its process, so only a connection attempt tells whether somebody
        // still listens there.
        const auto error = connectTo (probe.get(), address);

        if (error == 0)
            return juce::Result::fail ("Another instance is already listening at " + path);

        // Only a refused connection shows that nobody listens. After any other error, such as a
        // denied permission, the file stays.
        if (error != ECONNREFUSED)
            return fail ("Cannot check the socket " + path, error);

        if (::unlink (path.toRawUTF8()) != 0)
            return fail ("Cannot remove the stale socket " + path, errno);

        return juce::Result::ok();
    }
} // namespace

juce::Result InstanceChannel::findSocketFile (const juce::String& programName,
                                              const juce::String& runtimeDir,
                                              const juce::File& fallbackParent,
                                              juce::File& socketFile)
{
    const auto socketName = programName + ".socket";

    // An unset variable gives an empty string, which is not an absolute path, so the fallback
    // folder is used.
    if (juce::File::isAbsolutePath (runtimeDir) && isPrivateDirectory (runtimeDir))
    {
        socketFile = juce::File (runtimeDir).getChildFile (socketName);
        return juce::Result::ok();
    }

    const auto folder = fallbackParent.getChildFile (programName + "-" + juce::String ((juce::uint64)::geteuid()));
    const auto folderPath = folder.getFullPathName();

    // An existing folder is accepted here because the check below decides: in a shared place such
    // as /tmp another user may have created that name first.
    if (::mkdir (folderPath.toRawUTF8(), 0700) != 0 && errno != EEXIST)
        return fail ("Cannot create the folder " + folderPath, errno);

    if (! isPrivateDirectory (folderPath))
        return juce::Result::fail (folderPath + " is not a folder private to this user");

    socketFile = folder.getChildFile (socketName);
    return juce::Result::ok();
}

juce::Result InstanceChannel::findDefaultAddress (const juce::String& programName, juce::String& address)
{
    juce::File socketFile;
    const auto result = findSocketFile (programName,
                                        juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {}),
                                        juce::File ("/tmp"),
                                        socketFile);
    // On failure socketFile is still unset, so the address becomes empty.
    address = socketFile.getFullPathName();
    return result;
}

juce::Result InstanceChannel::handOver (const juce::String& socketPath, const juce::String& commandLine, int timeoutMs)
{
    const juce::File socketFile (socketPath);
    sockaddr_un address;

    if (! makeAddress (socketFile, address))
        return pathTooLong (socketFile);

    std::string message;

    if (auto framed = frame (commandLine, message); framed.failed())
        return framed;

    const auto deadline = deadlineIn (timeoutMs);

    for (;;)
    {
        // Each attempt gets a new socket, since the state of one whose connect failed is not
        // specified by POSIX.
        Socket socket;

        if (socket.get() < 0)
            return fail ("Cannot create a socket", errno);

        const auto error = connectTo (socket.get(), address);

        // Once connected there is no further attempt: the listener may already have queued the
        // command line, and sending it again could deliver it twice.
        if (error == 0)
            return exchange (socket.get(), message, deadline);

        // The running instance may not be listening yet, or may be replacing a stale socket.
        const bool mayAnswerLater = error == ENOENT || error == ECONNREFUSED || error == EAGAIN;

        if (! mayAnswerLater || millisecondsUntil (deadline) == 0)
            return fail ("No running instance answered at " + socketFile.getFullPathName(), error);

        // Never sleeps past the deadline: with 20 ms left it sleeps at most 20 ms instead of 50.
        juce::Thread::sleep (juce::jmin (connectRetryMs, millisecondsUntil (deadline)));
    }
}

// Listens on a thread of its own, in slices, so that it can be stopped.
class InstanceListener::Native : private juce::Thread
{
public:
    Native (const juce::File& file, Receiver receiverToUse)
        : juce::Thread ("Keyloom instance listener")
        , socketFile (file)
        , receiver (std::make_shared<Receiver> (std::move (receiverToUse)))
    {
    }

    ~Native() override;

    juce::Result start();

private:
    void run() override;
    void serve (int client);

    const juce::File socketFile;
    // Deliveries hold it only weakly, so resetting it in the destructor drops those still queued.
    std::shared_ptr<Receiver> receiver;
    int listenFd = -1;
    // Identify the socket file this listener created, since its path may later name another
    // instance's file.
    juce::uint64 boundDevice = 0, boundInode = 0;

    JUCE_DECLARE_NON_COPYABLE (Native)
};

InstanceListener::InstanceListener (const juce::String& address, Receiver receiverToUse)
    : native (std::make_unique<Native> (juce::File (address), std::move (receiverToUse)))
{
}

InstanceListener::~InstanceListener() = default;

juce::Result InstanceListener::start() { return native->start(); }

InstanceListener::Native::~Native()
{
    // The thread checks for a stop about once per 100 ms slice, so 400 ms leaves room for several.
    // It must end before the descriptor it polls is closed.
    stopThread (4 * pollSliceMs);
    receiver.reset();

    if (listenFd < 0)
        return;

    ::close (listenFd);

    // Another instance may have replaced the socket since; only our own file is removed.
    struct stat info;
    const auto path = socketFile.getFullPathName();

    if (::lstat (path.toRawUTF8(), &info) == 0 && (juce::uint64) info.st_dev == boundDevice && (juce::uint64) info.st_ino == boundInode)
        ::unlink (path.toRawUTF8());
}

juce::Result InstanceListener::Native::start()
{
    jassert (listenFd < 0);
    sockaddr_un address;

    if (! makeAddress (socketFile, address))
        return pathTooLong (socketFile);

    Socket socket;

    if (socket.get() < 0)
        return fail ("Cannot create a socket", errno);

    const auto path = socketFile.getFullPathName();

    // Binding creates the socket file and fails with EADDRINUSE if anything stands at the path,
    // even the leftover of a crashed instance.
    if (! bindTo (socket.get(), address))
    {
        if (errno != EADDRINUSE)
            return fail ("Cannot listen at " + path, errno);

        if (auto removed = removeStaleSocket (socketFile, address); removed.failed())
            return removed;

        // Tried only once more: if another instance took the path after the removal, this one
        // gives up.
        if (! bindTo (socket.get(), address))
            return fail ("Cannot listen at " + path, errno);
    }

    struct stat info;

    if (::listen (socket.get(), 4) != 0 || ::lstat (path.toRawUTF8(), &info) != 0)
    {
        // Saved first, because unlink may overwrite errno.
        const auto error = errno;
        ::unlink (path.toRawUTF8());
        return fail ("Cannot listen at " + path, error);
    }

    boundDevice = (juce::uint64) info.st_dev;
    boundInode = (juce::uint64) info.st_ino;
    // Set only after everything has succeeded, so that after a failed start the destructor touches
    // neither descriptor nor file. It must come before startThread, as run polls it.
    listenFd = socket.release();
    startThread();
    return juce::Result::ok();
}

void InstanceListener::Native::run()
{
    while (! threadShouldExit())
    {
        if (! waitReadable (listenFd, pollSliceMs))
            continue;

        const Socket client (::accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC));

        // A failed accept, for instance of a sender that has already gone, is skipped and the loop
        // goes on.
        if (client.get() >= 0)
            serve (client.get());
    }
}

void InstanceListener::Native::serve (int client)
{
    ucred peer {};
    socklen_t peerSize = sizeof (peer);

    // The kernel supplies the peer's user id, so the sender cannot choose it. Another user's
    // connection is closed without a receipt.
    if (::getsockopt (client, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 || peer.uid != ::geteuid())
        return;

    std::string message;
    // One deadline covers the whole message, so a sender trickling bytes cannot hold up the next
    // one for more than about a second.
    const auto deadline = deadlineIn (serveTimeoutMs);

    for (;;)
    {
        if (threadShouldExit() || millisecondsUntil (deadline) == 0)
            return;

        if (! waitReadable (client, juce::jmin (pollSliceMs, millisecondsUntil (deadline))))
            continue;

        char buffer[4096];
        const auto received = ::recv (client, buffer, sizeof (buffer), 0);

        // The sender has shut its writing side, so the message is complete.
        if (received == 0)
            break;

        if (received < 0)
        {
            if (errno == EINTR)
                continue;

            return;
        }

        message.append (buffer, (size_t) received);

        // Checked after each read, so memory stays bounded: at most 65536 bytes plus one buffer of
        // 4096 are ever held.
        if (message.size() > maxMessageBytes)
            return;
    }

    const auto commandLine = unframe (message);

    // Without a receipt the sender reports that the command line was not confirmed.
    if (! commandLine.has_value())
        return;

    deliver (receiver, *commandLine);

    // Confirmed once queued, so that whatever the sender does next comes after it.
    sendAll (client, &receipt, 1);
}

} // namespace keyloom
