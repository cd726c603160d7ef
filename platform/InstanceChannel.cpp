/*
 * Holds the parts of the handover between program instances that do not depend on the system:
 * framing and checking the message, passing the text to the receiver, and turning timeouts into
 * deadlines.
 */
#include "native/InstanceChannelCommon.h"

namespace keyloom
{

namespace
{
    // Opens every handover, so that a bare connection (such as a liveness probe) delivers nothing.
    constexpr char handoverPrefix[] = "Keyloom command line\n";
    // Leaves out the terminating zero, which is not part of the message.
    constexpr size_t handoverPrefixLength = sizeof (handoverPrefix) - 1;
} // namespace

juce::Result InstanceChannel::frame (const juce::String& commandLine, std::string& message)
{
    message = handoverPrefix + commandLine.toStdString();

    // The prefix counts towards the limit, so the longest command line is shorter than
    // maxMessageBytes by its length.
    if (message.size() > maxMessageBytes)
        return juce::Result::fail ("The command line is too long to hand over");

    return juce::Result::ok();
}

std::optional<juce::String> InstanceChannel::unframe (const std::string& message)
{
    // A message shorter than the prefix fails the comparison too. One that is exactly the prefix
    // passes and yields an empty command line, which differs from nothing.
    if (message.size() > maxMessageBytes || message.compare (0, handoverPrefixLength, handoverPrefix) != 0)
        return std::nullopt;

    const auto* text = message.data() + handoverPrefixLength;
    const auto textSize = (int) (message.size() - handoverPrefixLength);

    if (! juce::CharPointer_UTF8::isValidString (text, textSize))
        return std::nullopt;

    return juce::String::fromUTF8 (text, textSize);
}

void InstanceChannel::deliver (const std::weak_ptr<InstanceListener::Receiver>& receiver, const juce::String& commandLine)
{
    // The receiver is looked up when the call runs on the message thread; if it is gone by then,
    // the text is dropped.
    juce::MessageManager::callAsync ([receiver, commandLine]
                                     {
                                         if (auto target = receiver.lock())
                                             (*target) (commandLine); });
}

juce::uint32 InstanceChannel::deadlineIn (int milliseconds)
{
    return juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, milliseconds);
}

int InstanceChannel::millisecondsUntil (juce::uint32 deadline)
{
    const auto now = juce::Time::getMillisecondCounter();
    return deadline > now ? (int) (deadline - now) : 0;
}

} // namespace keyloom
