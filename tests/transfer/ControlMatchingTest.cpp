/*
 * Compares two independent answers to the question which control sent a message. The model sends
 * its mapping to a simulated unit, messagesOfControl derives from the received records what a
 * gesture on a control sends, and a ControlMatcher built from the same model names the controls
 * behind those messages. The parameterised cases do this for unedited mappings, the other tests
 * for edited ones and for messages that belong to no control. A matcher is made after the mode and
 * the edits are in place, so it describes the mapping that was sent.
 */
#include "../model/ModelTestSupport.h"

#include "BoundValues.h"
#include "ControlMatcher.h"
#include "SimulatedUnit.h"
#include "UnitControls.h"

namespace keyloom
{

// The model says which controls send a message; the simulated unit, reading the records it
// received, says what a control sends. Each case has the unit receive the mode's mapping, lets a
// hand act on a control and asks the model who sent what arrived.
namespace
{
    constexpr int timeoutMs = 10000;

    // One gesture on one control. The expected ids are everything the model may answer, which is
    // more than the acting control where several send the same message: in Mackie mode buttons 1
    // and 49 both send note 0.
    struct MatchCase
    {
        const char* what;
        ControlMode mode;
        int id;
        Gesture gesture;
        // In ascending order, as whole vectors are compared and a different order would fail.
        std::vector<int> expected;
    };

    // Lets GoogleTest print a failing parameter by its description instead of its raw bytes.
    std::ostream& operator<< (std::ostream& out, const MatchCase& c) { return out << c.what; }

    class ControlMatching : public ModelTest, public ::testing::WithParamInterface<MatchCase>
    {
    protected:
        // The mapping the mode has right after start-up, as the unit received it.
        ReceivedMapping sendToUnit (ControlMode mode)
        {
            // The mode comes first: the two calls after it are given no mode and work on the model
            // as it stands.
            model->setCurrentMode (mode);
            model->refreshProtocol();
            applyBoundValues (*model);
            return transferred();
        }

        ReceivedMapping transferred()
        {
            // A new unit for each transfer, so its mapping count starts at 0 and the wait below
            // cannot be met by an earlier mapping. It has to exist before the model can be given
            // its port name.
            SimulatedUnit unit (UnitModel::vantor);
            model->setDeviceName (unit.getPortName());
            EXPECT_TRUE (model->sendMapping().wasOk());
            auto received = unit.waitForMapping (0, timeoutMs);
            EXPECT_TRUE (received.has_value());
            // After a timeout an empty mapping is returned. The failed expectation above is
            // already recorded, and the caller goes on without reading an empty optional.
            return received.value_or (ReceivedMapping {});
        }

        // Who the model says sent each message the unit sends for the gesture; a Hui button's two
        // messages give one answer.
        std::vector<std::vector<int>> sendersOf (const ReceivedMapping& mapping, int id, Gesture gesture) const
        {
            // Built anew on each call, so edits made to the model between two calls are taken into
            // account.
            const ControlMatcher matcher (*model);
            // One reader for the whole list, because it carries state from message to message: a
            // Hui zone message gives no result by itself, and the port message after it completes
            // the pair.
            ControlMessageReader reader (matcher.getProtocol());
            std::vector<std::vector<int>> senders;

            for (const auto& message : messagesOfControl (mapping, id, gesture))
                if (auto read = reader.read (message))
                    senders.push_back (matcher.controlsSending (*read));

            return senders;
        }
    };

    TEST_P (ControlMatching, TheModelNamesTheControlTheUnitSentFor)
    {
        const auto& c = GetParam();
        const auto mapping = sendToUnit (c.mode);
        const auto senders = sendersOf (mapping, c.id, c.gesture);

        // Without this check a control that sends nothing would pass, as the loop below would have
        // nothing to compare.
        ASSERT_FALSE (senders.empty()) << "the unit sent nothing for control " << c.id;

        // A gesture may give several messages, and each of them must lead back to the same set of
        // controls.
        for (const auto& ids : senders)
            EXPECT_EQ (ids, c.expected);
    }

    // clang-format off
INSTANTIATE_TEST_SUITE_P (EveryMode, ControlMatching, ::testing::Values (
    MatchCase { "Mackie button",                      ControlMode::Mackie,   25, Gesture::press,                { 25 } },
    MatchCase { "Mackie knob clockwise",              ControlMode::Mackie,   65, Gesture::turnClockwise,        { 65 } },
    MatchCase { "Mackie knob counter-clockwise",      ControlMode::Mackie,   72, Gesture::turnCounterClockwise, { 72 } },
    MatchCase { "Mackie fader",                       ControlMode::Mackie,   80, Gesture::press,                { 80 } },
    MatchCase { "Mackie master fader",                ControlMode::Mackie,   85, Gesture::press,                { 85 } },
    MatchCase { "Mackie jog wheel left",              ControlMode::Mackie,   73, Gesture::press,                { 73 } },
    MatchCase { "Mackie jog wheel right",             ControlMode::Mackie,   74, Gesture::press,                { 74 } },
    MatchCase { "Mackie jog layer 1",                 ControlMode::Mackie,   86, Gesture::press,                { 86 } },
    MatchCase { "Mackie note 0 of two buttons",       ControlMode::Mackie,    1, Gesture::press,                { 1, 49 } },
    MatchCase { "Logic button",                       ControlMode::Logic,    58, Gesture::press,                { 58 } },
    MatchCase { "Logic knob counter-clockwise",       ControlMode::Logic,    66, Gesture::turnCounterClockwise, { 66 } },
    MatchCase { "Logic layer toggles share a note",   ControlMode::Logic,    76, Gesture::press,                { 75, 76 } },
    MatchCase { "Pro Tools button",                   ControlMode::ProTools, 25, Gesture::press,                { 25 } },
    MatchCase { "Pro Tools knobs all send pan 1",     ControlMode::ProTools, 67, Gesture::turnClockwise,        { 65, 66, 67, 68, 69, 70, 71, 72 } },
    MatchCase { "Pro Tools knob counter-clockwise",   ControlMode::ProTools, 72, Gesture::turnCounterClockwise, { 65, 66, 67, 68, 69, 70, 71, 72 } },
    MatchCase { "Pro Tools faders all send volume 1", ControlMode::ProTools, 78, Gesture::press,                { 77, 78, 79, 80, 81, 82, 83, 84, 85 } },
    MatchCase { "Pro Tools jog right in layers 0 and 2", ControlMode::ProTools, 74, Gesture::press,             { 74, 89 } },
    MatchCase { "Pro Tools jog layer 1",              ControlMode::ProTools, 86, Gesture::press,                { 86 } },
    MatchCase { "Pro Tools layer toggles share a pair", ControlMode::ProTools, 75, Gesture::press,              { 75, 76 } },
    MatchCase { "User Mcp button",                    ControlMode::UserMcp,  40, Gesture::press,                { 40 } },
    MatchCase { "User Mcp knob counter-clockwise",    ControlMode::UserMcp,  65, Gesture::turnCounterClockwise, { 65 } },
    MatchCase { "User Mcp jog wheel left",            ControlMode::UserMcp,  73, Gesture::press,                { 73 } },
    MatchCase { "User Hui button",                    ControlMode::UserHui,  33, Gesture::press,                { 33 } },
    MatchCase { "User Hui buttons on pair 0",         ControlMode::UserHui,  60, Gesture::press,                { 44, 57, 58, 59, 60, 61, 62, 63, 64 } },
    MatchCase { "User Hui knob clockwise",            ControlMode::UserHui,  70, Gesture::turnClockwise,        { 70 } },
    MatchCase { "User Hui master fader",              ControlMode::UserHui,  85, Gesture::press,                { 85 } },
    MatchCase { "User Hui jog wheel left",            ControlMode::UserHui,  73, Gesture::press,                { 73 } },
    MatchCase { "User Hui jog layer 1",               ControlMode::UserHui,  87, Gesture::press,                { 87 } }));
    // clang-format on

    // Edits in the user mode reach both sides: the knob turned numerical, and a button moved to a
    // controller on channel 2, no longer sending its note.
    TEST_F (ControlMatching, EditedUserMappingsMatchAsTheUnitSendsThem)
    {
        // Called for its set-up of the mode; the mapping it returns is from before the edits and
        // is not used.
        sendToUnit (ControlMode::UserMcp);
        ASSERT_TRUE (model->setVelo (control (65), 127).wasOk());
        ASSERT_TRUE (model->setType (control (40), 0xB).wasOk());
        ASSERT_TRUE (model->setChannel (control (40), 2).wasOk());
        ASSERT_TRUE (model->setValue (control (40), 99).wasOk());
        // Sends again without repeating the set-up, so the transfer carries the four edits just
        // made.
        const auto mapping = transferred();

        // A numerical knob still has to be recognised in both directions of turning.
        for (auto gesture : { Gesture::turnClockwise, Gesture::turnCounterClockwise })
            EXPECT_EQ (sendersOf (mapping, 65, gesture), (std::vector<std::vector<int>> { { 65 } }));

        const auto sent = messagesOfControl (mapping, 40, Gesture::press);
        // Exactly one message: had the button kept its note, there would be a second one beside
        // the controller.
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_TRUE (sent[0].isControllerOfType (99) && sent[0].getChannel() == 2) << sent[0].getDescription();
        EXPECT_EQ (sendersOf (mapping, 40, Gesture::press), (std::vector<std::vector<int>> { { 40 } }));
    }

    // clang-format off
struct UnmatchedCase { const char* what; ControlMode mode; std::vector<juce::uint8> bytes; };
    // clang-format on

    TEST_F (ControlMatching, MessagesOfNoControlMatchNothing)
    {
        // Raw bytes stand in for a unit here. The low four bits of a status byte are the channel
        // less one, so B5 is a controller on channel 6 and 93 a note on channel 4. The last case
        // is a complete zone and port pair and fails only because no button has it.
        const UnmatchedCase cases[] = {
            { "a controller no control uses", ControlMode::Mackie, { 0xB5, 0x63, 0x01 } },
            { "a note on another channel", ControlMode::Mackie, { 0x93, 0x18, 0x7F } },
            { "the jog wheel's controller on channel 2", ControlMode::Mackie, { 0xB1, 0x3C, 0x01 } },
            { "a note in a Hui mode", ControlMode::ProTools, { 0x90, 0x18, 0x7F } },
            { "a Hui port with no zone before it", ControlMode::UserHui, { 0xB0, 0x2F, 0x40 } },
            { "a Hui pair no button has", ControlMode::UserHui, { 0xB0, 0x0F, 0x7E, 0xB0, 0x2F, 0x47 } },
        };

        for (const auto& c : cases)
        {
            model->setCurrentMode (c.mode);
            model->refreshProtocol();
            const ControlMatcher matcher (*model);
            // New for each case, so a zone read in one case cannot complete a port message in the
            // next.
            ControlMessageReader reader (matcher.getProtocol());
            std::vector<int> matched;

            // Steps through whole three-byte messages. The length of bytes must be a multiple of
            // three, as each read takes three bytes from i on.
            for (size_t i = 0; i < c.bytes.size(); i += 3)
                if (auto read = reader.read (c.bytes.data() + i, 3))
                    for (auto id : matcher.controlsSending (*read))
                        matched.push_back (id);

            EXPECT_TRUE (matched.empty()) << c.what;
        }
    }

    // The unit's factory content is what the model's Mackie transfer carries, byte for byte.
    TEST_F (ControlMatching, TheUnitsFactoryMappingIsTheMackieTransfer)
    {
        const auto mapping = sendToUnit (ControlMode::Mackie);

        // Slots count from 1, so the last one equals recordCount. Only the records are compared,
        // not product, protocol or mode, and the slot number in the message points to the one that
        // differs.
        for (int slot = 1; slot <= ReceivedMapping::recordCount; ++slot)
            EXPECT_EQ (mapping.recordOfSlot (slot), factoryMackieMapping().recordOfSlot (slot)) << "slot " << slot;
    }
} // namespace

} // namespace keyloom
