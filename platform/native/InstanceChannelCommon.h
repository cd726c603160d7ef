#pragma once

#include "../InstanceChannel.h"

#include <optional>
#include <string>

namespace keyloom
{

// What the Linux and the Windows sides of the channel share: the handover's bytes and its times.
namespace InstanceChannel
{
    constexpr size_t maxMessageBytes = 64 * 1024;
    constexpr char receipt = 'k';

    constexpr int pollSliceMs = 100;
    constexpr int serveTimeoutMs = 1000;
    constexpr int connectRetryMs = 50;

    // The bytes a handover sends. Fails when the command line is too long to hand over.
    juce::Result frame (const juce::String& commandLine, std::string& message);

    // The command line a received handover carries. Nothing for anything else: a bare connection
    // (such as a liveness probe), text without the opening line, or bytes that are not UTF-8.
    std::optional<juce::String> unframe (const std::string& message);

    // Passes the command line to the receiver on the message thread, unless the receiver is gone by then.
    void deliver (const std::weak_ptr<InstanceListener::Receiver>& receiver, const juce::String& commandLine);

    juce::uint32 deadlineIn (int milliseconds);
    int millisecondsUntil (juce::uint32 deadline);
} // namespace InstanceChannel

} // namespace keyloom
