/*
 * Turns a control id and a gesture into the MIDI messages a unit would send. The layout table maps
 * the id to a slot, and the slot picks both the record in the mapping and the kind of control. The
 * mapping's protocol then chooses one of two builders, because the same record byte means
 * different things to each. The factory mapping is expanded from its own table into ordinary
 * records, so it takes the same path as a received one.
 */
#include "UnitControls.h"

namespace keyloom
{
namespace
{
    /** The unit's layout in slot order: slots firstSlot.. carry ids firstId, firstId + idStep, ... */
    struct SlotRun
    {
        // Ids may run backwards: { 33, 4, 52, -1 } puts ids 52, 51, 50 and 49 in slots 33 to 36.
        // Slots 49 to 57 belong to no run, so no id leads to them, though the factory table still
        // fills their records.
        int firstSlot;
        int count;
        int firstId;
        int idStep;
    };

    // clang-format off
    constexpr SlotRun layout[] = {
        {  1, 8, 25, 1 }, {  9, 8, 17, 1 }, { 17, 8,  9, 1 }, { 25, 8,  1, 1 },
        { 33, 4, 52, -1 }, { 37, 4, 57, -1 },
        { 41, 1, 58, 0 }, { 42, 1, 59, 0 }, { 43, 1, 61, 0 }, { 44, 1, 60, 0 }, { 45, 1, 63, 0 }, { 46, 1, 62, 0 },
        { 47, 2, 75, 1 },
        { 58, 8, 33, 1 }, { 66, 1, 64, 0 },
        { 67, 2, 88, 1 }, { 69, 2, 86, 1 },
        { 71, 8, 65, 1 },
        { 79, 1, 74, 0 }, { 80, 1, 73, 0 },
        { 81, 8, 41, 1 }, { 89, 1, 53, 0 },
        { 90, 9, 77, 1 },
    };
    // clang-format on

    enum class SlotKind
    {
        button,
        knob,
        jogClockwise,
        jogCounterClockwise,
        fader
    };

    // These bounds repeat positions from the layout table, so moving a knob, jog or fader run
    // there means changing them here too. Slot 0 would come out as a button, so an unknown id must
    // be turned away before this call.
    SlotKind kindOfSlot (int slot)
    {
        if (slot >= 71 && slot <= 78)
            return SlotKind::knob;

        if (slot == 79)
            return SlotKind::jogClockwise;

        if (slot == 80)
            return SlotKind::jogCounterClockwise;

        if (slot >= 90)
            return SlotKind::fader;

        return SlotKind::button;
    }

    /** The factory Mackie records, as runs of slots whose first data byte counts up. */
    struct FactoryRun
    {
        // lastSlot is inclusive: slots 71 to 78 with first 16 and step 1 get data bytes 16 to 23.
        int firstSlot, lastSlot;
        juce::uint8 type, status, first, step, fourth;
    };

    // clang-format off
    constexpr FactoryRun factoryRuns[] = {
        {  1,  8, 0x09, 0x90,  24, 1, 0x7F }, {  9, 16, 0x09, 0x90,  16, 1, 0x7F },
        { 17, 24, 0x09, 0x90,   8, 1, 0x7F }, { 25, 32, 0x09, 0x90,   0, 1, 0x7F },
        { 33, 33, 0x09, 0x90,  84, 0, 0x7F }, { 34, 34, 0x09, 0x90,  74, 0, 0x7F },
        { 35, 35, 0x09, 0x90,  75, 0, 0x7F }, { 36, 36, 0x09, 0x90,   0, 0, 0x7F },
        { 37, 37, 0x09, 0x90,  47, 0, 0x7F }, { 38, 38, 0x09, 0x90,  46, 0, 0x7F },
        { 39, 39, 0x09, 0x90,  49, 0, 0x7F }, { 40, 40, 0x09, 0x90,  48, 0, 0x7F },
        { 41, 44, 0x09, 0x90,  91, 1, 0x7F }, { 45, 45, 0x09, 0x90,  86, 0, 0x7F },
        { 46, 46, 0x09, 0x90,  95, 0, 0x7F }, { 47, 48, 0x09, 0x90, 100, 0, 0x7F },
        { 49, 57, 0x09, 0x90,   0, 0, 0x7F }, { 58, 65, 0x09, 0x90,  32, 1, 0x7F },
        { 66, 66, 0x09, 0x90, 101, 0, 0x7F }, { 67, 70, 0x09, 0x90,  96, 1, 0x7F },
        { 71, 78, 0x0B, 0xB0,  16, 1, 0x40 }, { 79, 80, 0x0B, 0xB0,  60, 0, 0x40 },
        { 81, 89, 0x09, 0x90, 104, 1, 0x7F }, { 90, 98, 0x0E, 0xE0,   0, 0, 0x00 },
    };
    // clang-format on

    constexpr juce::uint8 huiZoneController = 0x0F;
    constexpr juce::uint8 huiPortController = 0x2F;
    constexpr int incrementalPattern = 0x40;
    constexpr int faderCentre = 0x40;

    int rotaryValue (int pattern, bool clockwise)
    {
        if (pattern == incrementalPattern)
            return clockwise ? 0x01 : 0x41;

        return clockwise ? 0x41 : 0x3F;
    }

    // For the jog the gesture is ignored, so turnCounterClockwise on the clockwise id still gives
    // clockwise.
    bool clockwiseOf (SlotKind kind, Gesture gesture)
    {
        if (kind == SlotKind::jogClockwise || kind == SlotKind::jogCounterClockwise)
            return kind == SlotKind::jogClockwise;

        return gesture != Gesture::turnCounterClockwise;
    }

    // The mask keeps a record byte of 0x80 or above from going out as a status byte; 0x90 would be
    // sent as 0x10.
    juce::MidiMessage channelMessage (int status, int data1, int data2)
    {
        return juce::MidiMessage (status, data1 & 0x7F, data2 & 0x7F);
    }

    // The last record byte read, r[3], is sent as it stands for a button but only selects the
    // value pair for a knob or jog. The factory record of slot 71, 0B B0 10 40, therefore gives B0
    // 10 01 on a press.
    std::vector<juce::MidiMessage> mcpMessages (const ReceivedMapping::Record& r, SlotKind kind, Gesture gesture)
    {
        // A status without its high bit is the "none" message: the control stays silent.
        if (r[0] == 0 || r[1] < 0x80)
            return {};

        switch (kind)
        {
            case SlotKind::button:
                return { channelMessage (r[1], r[2], r[3]) };
            case SlotKind::knob:
            case SlotKind::jogClockwise:
            case SlotKind::jogCounterClockwise:
                return { channelMessage (r[1], r[2], rotaryValue (r[3], clockwiseOf (kind, gesture))) };
            case SlotKind::fader:
                return { channelMessage (r[1], r[2], faderCentre) };
        }

        return {};
    }

    // A button needs two messages in this order, since the zone selects where the following port
    // value applies. A knob takes no pattern from its record and always uses the incremental
    // values.
    std::vector<juce::MidiMessage> huiMessages (const ReceivedMapping::Record& r, SlotKind kind, Gesture gesture)
    {
        switch (kind)
        {
            case SlotKind::button:
            case SlotKind::jogClockwise:
            case SlotKind::jogCounterClockwise:
                return { channelMessage (r[1], huiZoneController, r[3]), channelMessage (r[1], huiPortController, r[5]) };
            case SlotKind::knob:
                return { channelMessage (r[1], r[2], rotaryValue (incrementalPattern, clockwiseOf (kind, gesture))) };
            case SlotKind::fader:
                // A fader that sends as a knob has no low-byte controller.
                if (r[4] == 0)
                    return { channelMessage (r[1], r[2], faderCentre) };

                return { channelMessage (r[1], r[2], faderCentre), channelMessage (r[1], r[4], 0) };
        }

        return {};
    }
} // namespace

// Built on the first call, with the language guaranteeing one initialisation even if several
// threads arrive together. The reference stays valid until static objects are destroyed at exit.
const ReceivedMapping& factoryMackieMapping()
{
    static const ReceivedMapping mapping = []
    {
        ReceivedMapping m;
        m.product = 156;
        m.protocol = 0;
        m.mode = 1;

        for (const auto& run : factoryRuns)
            for (int slot = run.firstSlot; slot <= run.lastSlot; ++slot)
            {
                auto offset = slot - run.firstSlot;
                // Faders differ by channel rather than by data byte, so the offset goes into the
                // status: slot 92 gets 0xE0 + 2 = 0xE2.
                auto status = run.type == 0x0E ? run.status + offset : run.status;
                auto data1 = run.type == 0x0E ? 0 : run.first + run.step * offset;
                m.records[(size_t) (slot - 1)] = { run.type, (juce::uint8) status, (juce::uint8) data1, run.fourth, 0, 0 };
            }

        return m;
    }();

    return mapping;
}

// Id 50, for example, matches the run starting at slot 33 with i = 2 and gives slot 35. Slots
// count from 1, which leaves 0 free to mean "not found".
int unitSlotOf (int controlId)
{
    for (const auto& run : layout)
        for (int i = 0; i < run.count; ++i)
            if (run.firstId + run.idStep * i == controlId)
                return run.firstSlot + i;

    return 0;
}

std::vector<juce::MidiMessage> messagesOfControl (const ReceivedMapping& mapping, int controlId, Gesture gesture)
{
    auto slot = unitSlotOf (controlId);

    if (slot == 0)
        return {};

    const auto& record = mapping.recordOfSlot (slot);
    auto kind = kindOfSlot (slot);
    // Any protocol value other than 1 is read in the first layout, including values no mapping is
    // expected to carry.
    return mapping.protocol == 1 ? huiMessages (record, kind, gesture) : mcpMessages (record, kind, gesture);
}
} // namespace keyloom
