/*
 * Finds the controls that would send a given message. The constructor turns the mapping records of
 * the model's current mode into rules, leaving out slots without a control and silent ones, and
 * controlsSending tests the message against each rule. The rules are taken at construction, so a
 * later edit of the model needs a new matcher.
 */
#include "ControlMatcher.h"

#include <algorithm>

namespace keyloom
{

namespace
{
    constexpr std::uint8_t huiZoneController = 0x0F;
    constexpr std::uint8_t huiPortController = 0x2F;
    constexpr std::uint8_t pitchBendType = 0x0E;
    constexpr int incrementalPattern = 64;

    // The jog wheel in jog layer 0: clockwise (id 74) at slot 79, counter-clockwise (id 73) at 80.
    constexpr int clockwiseJogSlot = 79;
    constexpr int counterClockwiseJogSlot = 80;

    // Whether a relative value turns clockwise: with the incremental pattern (64) values below 64
    // do, with the numerical one values from 64 up.
    bool turnsClockwise (int value, int rotationPattern)
    {
        // With pattern 64, value 1 is clockwise and 65 counter-clockwise; with any other pattern
        // it is the reverse.
        return rotationPattern == incrementalPattern ? value < 64 : value >= 64;
    }
} // namespace

ControlMatcher::ControlMatcher (const OrbiqPlus& model)
    : protocol (protocolOf (model.getCurrentMode()))
{
    auto records = mappingRecords (model);

    for (int slot = firstRecordSlot; slot <= lastRecordSlot; ++slot)
    {
        auto id = controlAtSlot (slot);

        if (id == 0)
            continue;

        const auto& b = records[(size_t) (slot - firstRecordSlot)].bytes;
        Rule rule;
        rule.id = id;

        if (protocol == ControlProtocol::Hui)
        {
            rule.status = b[1];

            // Only when both controllers are present do b[3] and b[5] together identify the
            // control.
            if (b[2] == huiZoneController && b[4] == huiPortController)
            {
                rule.huiPort = true;
                rule.data1 = b[3];
                rule.data2 = b[5];
            }
            else
            {
                rule.data1 = b[2];
                // Either controller may identify the control; 0 here means that there is no second
                // one.
                rule.secondController = b[4];
            }
        }
        else
        {
            // A "none" message (type 0) makes the control silent.
            if (b[0] == 0)
                continue;

            rule.status = b[1];
            rule.data1 = b[2];
            // Data1 of a pitch bend is the low part of the position and changes as the control
            // moves, so the status alone must identify it.
            rule.anyData1 = b[0] == pitchBendType;

            if (slot == clockwiseJogSlot || slot == counterClockwiseJogSlot)
            {
                rule.turn = slot == clockwiseJogSlot ? 1 : -1;
                rule.rotation = b[3];
            }
        }

        rules.push_back (rule);
    }

    // Slot order is not id order: slot 79 holds id 74 and slot 80 holds id 73. Sorting here makes
    // controlsSending return ascending ids.
    std::sort (rules.begin(), rules.end(), [] (const Rule& a, const Rule& b)
               { return a.id < b.id; });
}

bool ControlMatcher::matches (const Rule& rule, const ControlMessage& message) const
{
    // Status plays no part in this comparison, and a port rule never matches an ordinary message
    // or the reverse.
    if (rule.huiPort || message.huiPort)
        return rule.huiPort == message.huiPort && rule.data1 == message.data1 && rule.data2 == message.data2;

    if (rule.status != message.status)
        return false;

    if (! rule.anyData1 && rule.data1 != message.data1 && (rule.secondController == 0 || rule.secondController != message.data1))
        return false;

    // Both jog directions may share status and data1, so data2 decides: with pattern 64, a value
    // of 3 fits the rule whose turn is 1, and 67 the one with -1.
    if (rule.turn != 0)
        return turnsClockwise (message.data2, rule.rotation) == (rule.turn > 0);

    return true;
}

std::vector<int> ControlMatcher::controlsSending (const ControlMessage& message) const
{
    std::vector<int> ids;

    // Several controls may be mapped to the same message, so the search goes on after a match.
    for (const auto& rule : rules)
        if (matches (rule, message))
            ids.push_back (rule.id);

    return ids;
}

} // namespace keyloom
