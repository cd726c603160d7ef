#pragma once

#include "MidiBatch.h"
#include "VirtualMidiPort.h"
#include <functional>

namespace keyloom
{
/** A virtual port that the program lists as an output. What the program sends reaches the
    creator's receiver, one call per batch, on the port's own thread, in the order sent. */
class VirtualMidiOutput final : public VirtualMidiPort
{
public:
    using Receiver = std::function<void (const MidiBatch&)>;

    VirtualMidiOutput (std::shared_ptr<VirtualPortRegistry> registry, std::shared_ptr<VirtualPort> port);
};
} // namespace keyloom
