/*
 * Gives the MIDI tests numbered messages and a place to collect them across threads. A test sends
 * messages made from running numbers, an Inbox stores what arrives on whichever thread delivers
 * it, and the test waits for a count before it compares the decoded numbers with an ascending
 * list. One mutex guards both the messages and the thread ids.
 */
#pragma once

#include "MidiInputPort.h"
#include "VirtualMidiOutput.h"
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace keyloom
{

namespace test
{
    // Upper bound for a wait, in milliseconds. A wait ends as soon as its condition holds, so only
    // a failing test takes this long.
    constexpr int waitMs = 5000;

    inline std::vector<int> ascending (int first, int count)
    {
        std::vector<int> numbers;

        for (int i = 0; i < count; ++i)
            numbers.push_back (first + i);

        return numbers;
    }

    /** A message whose two data bytes carry a number below 16384, to check order. */
    inline juce::MidiMessage numbered (int number)
    {
        // The low seven bits go into the first data byte and the rest into the second: 300 is 2 *
        // 128 + 44, so it becomes 0x2c and 0x02.
        return juce::MidiMessage (0x90, number & 0x7f, number >> 7);
    }

    inline int numberOf (const juce::MidiMessage& message)
    {
        return message.getRawData()[1] | (message.getRawData()[2] << 7);
    }

    inline std::vector<int> numbersOf (const std::vector<juce::MidiMessage>& messages)
    {
        std::vector<int> numbers;

        for (const auto& m : messages)
            numbers.push_back (numberOf (m));

        return numbers;
    }

    /** Collects what a program's input callback or a virtual output's receiver gets, and on which
    thread. */
    class Inbox
    {
    public:
        MidiInputPort::Callback callback()
        {
            // The lambda keeps a bare pointer to this Inbox, so the Inbox must outlive the port
            // that calls it.
            return [this] (const juce::MidiMessage& message)
            { add (message); };
        }

        VirtualMidiOutput::Receiver receiver()
        {
            return [this] (const MidiBatch& batch)
            {
                for (const auto& message : batch.messages)
                    add (message);
            };
        }

        bool waitFor (size_t count)
        {
            std::unique_lock<std::mutex> guard (lock);
            // The condition is tested before sleeping, so messages that came before the call count
            // too. False means that the time ran out.
            return arrived.wait_for (guard, std::chrono::milliseconds (waitMs), [&]
                                     { return messages.size() >= count; });
        }

        std::vector<juce::MidiMessage> getMessages()
        {
            const std::lock_guard<std::mutex> guard (lock);
            return messages;
        }

        std::vector<std::thread::id> getThreads()
        {
            const std::lock_guard<std::mutex> guard (lock);
            return threads;
        }

    private:
        void add (const juce::MidiMessage& message)
        {
            {
                const std::lock_guard<std::mutex> guard (lock);
                messages.push_back (message);
                threads.push_back (std::this_thread::get_id());
            }

            arrived.notify_all();
        }

        std::mutex lock;
        std::condition_variable arrived;
        // Both vectors grow together under the lock, so the same index in each belongs to the same
        // message.
        std::vector<juce::MidiMessage> messages;
        std::vector<std::thread::id> threads;
    };
} // namespace test

} // namespace keyloom
