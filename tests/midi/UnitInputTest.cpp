#include "UnitInput.h"
#include "MidiPorts.h"
#include "MidiTestHelpers.h"
#include "VirtualMidiBus.h"
#include <gtest/gtest.h>

namespace keyloom
{

namespace test
{
    // A reader may run the moment it is woken, on another thread: each message must be readable by
    // then, or it waits unseen until the next one arrives.
    TEST (UnitInputTest, EachMessageIsReadableWhenItsWakeUpComes)
    {
        VirtualMidiBus bus;
        MidiPorts ports { { &bus } };
        auto unit = bus.createInput ("Unit");

        std::mutex lock;
        std::condition_variable woken;
        std::vector<int> readAtWakeUp;
        std::unique_ptr<UnitInput> input;

        input = std::make_unique<UnitInput> ([&]
                                             {
                                             std::vector<IncomingMessage> ready;
                                             input->read (ready);
                                             const std::lock_guard<std::mutex> guard (lock);
                                             readAtWakeUp.push_back ((int) ready.size());
                                             woken.notify_all(); },
                                             ports);
        ASSERT_TRUE (input->open ("Unit"));

        constexpr int count = 3;

        for (int i = 0; i < count; ++i)
            unit->send (numbered (i));

        std::unique_lock<std::mutex> guard (lock);
        ASSERT_TRUE (woken.wait_for (guard, std::chrono::milliseconds (waitMs), [&]
                                     { return readAtWakeUp.size() == count; }));
        EXPECT_EQ (readAtWakeUp, std::vector<int> (count, 1));
    }
} // namespace test

} // namespace keyloom
