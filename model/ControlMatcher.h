#pragma once

#include "ControlMessage.h"
#include "MappingRecords.h"

#include <vector>

namespace keyloom
{

// Which controls send a message in the current mode's mapping, read from the records a transfer
// would send, so that it follows the mapping exactly as the unit holds it. A snapshot: build a new
// one after the mapping or the mode changes.
class ControlMatcher
{
public:
    explicit ControlMatcher (const OrbiqPlus& model);

    ControlProtocol getProtocol() const { return protocol; }

    // The ids of the controls that send the message, in id order; empty when none does.
    std::vector<int> controlsSending (const ControlMessage& message) const;

private:
    // How a record's message is recognised.
    struct Rule
    {
        int id = 0;
        bool huiPort = false;
        std::uint8_t status = 0;
        std::uint8_t data1 = 0;
        std::uint8_t data2 = 0; // the port of a Hui port
        bool anyData1 = false; // pitch bend carries the value in both data bytes
        std::uint8_t secondController = 0; // a Hui fader also sends its low byte here; 0 for none
        int turn = 0; // the jog wheel: +1 only clockwise, -1 only counter-clockwise values
        std::uint8_t rotation = 0; // the jog wheel's rotation pattern (64 incremental)
    };

    bool matches (const Rule& rule, const ControlMessage& message) const;

    ControlProtocol protocol;
    std::vector<Rule> rules; // in id order
};

} // namespace keyloom
