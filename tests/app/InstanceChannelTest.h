#pragma once

#include "InstanceChannel.h"

#include <gtest/gtest.h>

#include <vector>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace keyloom
{

// Opens every handover.
constexpr char protocolPrefix[] = "Keyloom command line\n";

// As a vector, a failed comparison prints the texts.
inline std::vector<juce::String> texts (const juce::StringArray& strings)
{
    return { strings.begin(), strings.end() };
}

inline juce::String processId()
{
#if JUCE_WINDOWS
    return juce::String ((int) ::GetCurrentProcessId());
#else
    return juce::String ((int) ::getpid());
#endif
}

#if ! JUCE_WINDOWS
inline juce::File makePrivateFolder (const juce::String& name)
{
    // ctest runs tests in parallel processes; the process id keeps their folders apart.
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name + "-" + processId(), {}, false);
    folder.createDirectory();
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    return folder;
}
#endif

class InstanceChannelTest : public ::testing::Test
{
protected:
    // A place to listen at that no other test uses: a socket in a private folder, or a pipe's name.
    void SetUp() override
    {
#if JUCE_WINDOWS
        static int count = 0;
        address = "\\\\.\\pipe\\keyloom-channel-test-" + processId() + "-" + juce::String (++count);
#else
        folder = makePrivateFolder ("keyloom-channel-test");
        address = folder.getChildFile ("Keyloom.socket").getFullPathName();
#endif
    }

#if ! JUCE_WINDOWS
    // juce::File takes a socket for a folder and cannot delete it.
    void TearDown() override { std::filesystem::remove_all (folder.getFullPathName().toStdString()); }

    juce::File folder;
#endif

    std::unique_ptr<InstanceListener> makeListener()
    {
        return std::make_unique<InstanceListener> (address, [this] (const juce::String& commandLine)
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

    juce::String address;
    juce::StringArray received;
};

} // namespace keyloom
