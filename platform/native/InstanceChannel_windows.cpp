#include "InstanceChannelCommon.h"

#include "WindowsSupport.h"

#include <windows.h>

#include <aclapi.h>
#include <functional>
#include <sddl.h>
#include <vector>

namespace keyloom
{

// On Windows the channel is a named pipe whose name carries the user's security identifier and
// that only this user may open; the sender also checks that the user owns it.
using namespace InstanceChannel;

namespace
{
    // The user this process runs as.
    class CurrentUser
    {
    public:
        CurrentUser()
        {
            HANDLE token = nullptr;

            if (! ::OpenProcessToken (::GetCurrentProcess(), TOKEN_QUERY, &token))
                return;

            const ScopedHandle closer (token);
            DWORD size = 0;
            ::GetTokenInformation (token, TokenUser, nullptr, 0, &size);
            information.resize (size);

            if (size == 0 || ! ::GetTokenInformation (token, TokenUser, information.data(), size, &size))
                information.clear();
        }

        PSID sid() const { return information.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*> (information.data())->User.Sid; }

        // As text, "S-1-5-21-…"; empty if the process's user cannot be found.
        juce::String sidText() const
        {
            wchar_t* text = nullptr;

            if (sid() == nullptr || ! ::ConvertSidToStringSidW (sid(), &text))
                return {};

            const juce::String result (text);
            ::LocalFree (text);
            return result;
        }

    private:
        std::vector<BYTE> information;
    };

    juce::Result fail (const juce::String& what, DWORD error)
    {
        return juce::Result::fail (what + ": " + windowsErrorText (error));
    }

    // The pipe's owner is this user: the name alone could have been taken by someone else first.
    bool isOwnedByThisUser (HANDLE pipe)
    {
        PSID owner = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;

        if (::GetSecurityInfo (pipe, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
            return false;

        const CurrentUser user;
        const bool owned = user.sid() != nullptr && owner != nullptr && ::EqualSid (owner, user.sid());
        ::LocalFree (descriptor);
        return owned;
    }

    // Waits for an overlapped read, write or connect begun with `started`, and cancels it once
    // giveUp says so. False with the error as the last error, which is ERROR_MORE_DATA for a message
    // longer than the buffer (`transferred` is filled then).
    bool complete (HANDLE handle, OVERLAPPED& overlapped, BOOL started, DWORD& transferred, const std::function<bool()>& giveUp)
    {
        if (! started && ::GetLastError() == ERROR_IO_PENDING)
        {
            while (::WaitForSingleObject (overlapped.hEvent, (DWORD) pollSliceMs) != WAIT_OBJECT_0)
            {
                if (giveUp())
                {
                    ::CancelIoEx (handle, &overlapped);
                    ::GetOverlappedResult (handle, &overlapped, &transferred, TRUE);
                    ::SetLastError (ERROR_TIMEOUT);
                    return false;
                }
            }
        }
        else if (! started && ::GetLastError() != ERROR_MORE_DATA)
        {
            return false;
        }

        return ::GetOverlappedResult (handle, &overlapped, &transferred, FALSE) != 0;
    }

    std::function<bool()> after (juce::uint32 deadline)
    {
        return [deadline]
        { return millisecondsUntil (deadline) == 0; };
    }

    // One overlapped operation on a pipe, with an event of its own.
    struct Operation
    {
        Operation()
            : event (::CreateEventW (nullptr, TRUE, FALSE, nullptr))
        {
            overlapped.hEvent = event.get();
        }

        OVERLAPPED overlapped {};
        ScopedHandle event;
        DWORD transferred = 0;
    };

    bool writeAll (HANDLE pipe, const std::string& bytes, const std::function<bool()>& giveUp)
    {
        Operation write;
        const auto started = ::WriteFile (pipe, bytes.data(), (DWORD) bytes.size(), nullptr, &write.overlapped);
        return complete (pipe, write.overlapped, started, write.transferred, giveUp) && write.transferred == bytes.size();
    }

    juce::Result exchange (HANDLE pipe, const juce::String& address, const std::string& message, juce::uint32 deadline)
    {
        if (! isOwnedByThisUser (pipe))
            return juce::Result::fail ("The channel at " + address + " does not belong to this user");

        DWORD mode = PIPE_READMODE_MESSAGE;
        ::SetNamedPipeHandleState (pipe, &mode, nullptr, nullptr);

        // Windows lets only the program in front bring another window to the front.
        ULONG listener = 0;

        if (::GetNamedPipeServerProcessId (pipe, &listener))
            ::AllowSetForegroundWindow (listener);

        if (! writeAll (pipe, message, after (deadline)))
            return fail ("Cannot hand the command line to the running instance", ::GetLastError());

        char reply = 0;
        Operation read;
        const auto started = ::ReadFile (pipe, &reply, 1, nullptr, &read.overlapped);

        if (complete (pipe, read.overlapped, started, read.transferred, after (deadline)) && read.transferred == 1 && reply == receipt)
            return juce::Result::ok();

        return juce::Result::fail ("The running instance did not confirm the command line");
    }
} // namespace

juce::Result InstanceChannel::findDefaultAddress (const juce::String& programName, juce::String& address)
{
    const auto sid = CurrentUser().sidText();

    if (sid.isEmpty())
        return fail ("Cannot find out who this user is", ::GetLastError());

    address = "\\\\.\\pipe\\" + programName + "-" + sid;
    return juce::Result::ok();
}

juce::Result InstanceChannel::handOver (const juce::String& address, const juce::String& commandLine, int timeoutMs)
{
    std::string message;

    if (auto framed = frame (commandLine, message); framed.failed())
        return framed;

    const auto deadline = deadlineIn (timeoutMs);

    for (;;)
    {
        // Identification only: the listener may learn who sends, but cannot act as the sender.
        const ScopedHandle pipe (::CreateFileW (address.toWideCharPointer(),
                                                GENERIC_READ | GENERIC_WRITE,
                                                0,
                                                nullptr,
                                                OPEN_EXISTING,
                                                FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                                                nullptr));

        if (pipe.isValid())
            return exchange (pipe.get(), address, message, deadline);

        // The running instance may not be listening yet, or be busy with another start.
        const auto error = ::GetLastError();
        const bool mayAnswerLater = error == ERROR_FILE_NOT_FOUND || error == ERROR_PIPE_BUSY;

        if (! mayAnswerLater || millisecondsUntil (deadline) == 0)
            return fail ("No running instance answered at " + address, error);

        const auto pause = (DWORD) juce::jmin (connectRetryMs, millisecondsUntil (deadline));

        if (error != ERROR_PIPE_BUSY || ! ::WaitNamedPipeW (address.toWideCharPointer(), pause))
            ::Sleep (pause);
    }
}

// One instance of the pipe serves one sender after the other: while it stays open nobody else can
// take the name.
class InstanceListener::Native : private juce::Thread
{
public:
    Native (const juce::String& addressToUse, Receiver receiverToUse)
        : juce::Thread ("Keyloom instance listener")
        , address (addressToUse)
        , receiver (std::make_shared<Receiver> (std::move (receiverToUse)))
    {
    }

    ~Native() override
    {
        stopThread (4 * pollSliceMs);
        receiver.reset();
    }

    juce::Result start()
    {
        jassert (pipe == nullptr);
        const auto sid = CurrentUser().sidText();

        if (sid.isEmpty())
            return fail ("Cannot find out who this user is", ::GetLastError());

        // Owned by this user and open to nobody else.
        const auto descriptorText = "O:" + sid + "D:P(A;;GA;;;" + sid + ")";
        PSECURITY_DESCRIPTOR descriptor = nullptr;

        if (! ::ConvertStringSecurityDescriptorToSecurityDescriptorW (descriptorText.toWideCharPointer(), SDDL_REVISION_1, &descriptor, nullptr))
            return fail ("Cannot make the channel private", ::GetLastError());

        SECURITY_ATTRIBUTES security { sizeof (SECURITY_ATTRIBUTES), descriptor, FALSE };
        const auto created = ::CreateNamedPipeW (address.toWideCharPointer(),
                                                 PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                                 PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                                 1,
                                                 16,
                                                 (DWORD) maxMessageBytes,
                                                 0,
                                                 &security);
        const auto error = ::GetLastError();
        ::LocalFree (descriptor);

        if (created == INVALID_HANDLE_VALUE)
        {
            if (error == ERROR_ACCESS_DENIED || error == ERROR_PIPE_BUSY)
                return juce::Result::fail ("Another instance is already listening at " + address);

            return fail ("Cannot listen at " + address, error);
        }

        pipe = std::make_unique<ScopedHandle> (created);
        startThread();
        return juce::Result::ok();
    }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            if (waitForSender())
                serve();

            ::DisconnectNamedPipe (pipe->get());
        }
    }

    bool waitForSender()
    {
        Operation connect;
        const auto connected = ::ConnectNamedPipe (pipe->get(), &connect.overlapped);

        if (! connected && ::GetLastError() == ERROR_PIPE_CONNECTED)
            return true;

        // A sender that came and went before the connect: nothing to serve.
        if (! connected && ::GetLastError() == ERROR_NO_DATA)
            return false;

        if (complete (pipe->get(), connect.overlapped, connected, connect.transferred, [this]
                      { return threadShouldExit(); }))
            return true;

        // Anything else than a stop is not expected; a pause keeps it from spinning.
        if (! threadShouldExit())
            ::Sleep ((DWORD) pollSliceMs);

        return false;
    }

    void serve()
    {
        const auto handle = pipe->get();
        const auto deadline = deadlineIn (serveTimeoutMs);
        const auto giveUp = [this, deadline]
        { return threadShouldExit() || millisecondsUntil (deadline) == 0; };
        std::string message;

        for (;;)
        {
            char buffer[4096];
            Operation read;
            const auto started = ::ReadFile (handle, buffer, sizeof (buffer), nullptr, &read.overlapped);
            const auto whole = complete (handle, read.overlapped, started, read.transferred, giveUp);

            if (! whole && ::GetLastError() != ERROR_MORE_DATA)
                return;

            message.append (buffer, read.transferred);

            if (message.size() > maxMessageBytes)
                return;

            if (whole)
                break;
        }

        const auto commandLine = unframe (message);

        if (! commandLine.has_value())
            return;

        deliver (receiver, *commandLine);

        // Confirmed once queued, so that whatever the sender does next comes after it. The
        // receipt is lost if the pipe is disconnected before the sender has read it, so the sender
        // hanging up ends the exchange.
        if (! writeAll (handle, std::string (1, receipt), giveUp))
            return;

        char rest = 0;
        Operation hangUp;
        complete (handle, hangUp.overlapped, ::ReadFile (handle, &rest, 1, nullptr, &hangUp.overlapped), hangUp.transferred, giveUp);
    }

    const juce::String address;
    std::shared_ptr<Receiver> receiver;
    std::unique_ptr<ScopedHandle> pipe;

    JUCE_DECLARE_NON_COPYABLE (Native)
};

InstanceListener::InstanceListener (const juce::String& address, Receiver receiverToUse)
    : native (std::make_unique<Native> (address, std::move (receiverToUse)))
{
}

InstanceListener::~InstanceListener() = default;

juce::Result InstanceListener::start() { return native->start(); }

} // namespace keyloom
