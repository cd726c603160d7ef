/*
 * Pins down the lists that translate between control modes, kinds, layers, indexes, codes and
 * names. Most tests walk through a table of cases and compare the text exactly, leading spaces
 * included. They begin with the plain name lists, go on to the code lists with their counts and
 * reverse searches, and end with the message lists, which draw on both. Pitch bend names can be
 * changed at run time and are shared by the tests, so the test that writes one also restores it.
 */
#include "CodeLists.h"
#include "NameLists.h"

#include <gtest/gtest.h>

namespace keyloom
{

namespace
{
    constexpr auto Mackie = ControlMode::Mackie;
    constexpr auto Logic = ControlMode::Logic;
    constexpr auto ProTools = ControlMode::ProTools;
    constexpr auto UserMcp = ControlMode::UserMcp;
    constexpr auto UserHui = ControlMode::UserHui;

    constexpr auto Button = ControlKind::Button;
    constexpr auto Knob = ControlKind::Knob;
    constexpr auto Jog = ControlKind::JogWheel;
    constexpr auto Fader = ControlKind::Fader;
    constexpr auto Master = ControlKind::MasterFader;
    // Stands for an invalid kind. The lookups must answer it with a fallback: a count or code of
    // 0, an empty code name, "(err)" as message name or -1 as message position.
    const auto badKind = static_cast<ControlKind> (5);

    TEST (NameLists, NoteNames)
    {
        // The octave is the number divided by 12, minus one: 61 is 5 * 12 + 1, so it is C# in
        // octave 4. Names without a sharp get a leading space, which keeps the text before the
        // bracket two characters wide.
        const std::pair<int, const char*> cases[] = {
            { 0, " C(-1)" },
            { 1, "C#(-1)" },
            { 11, " B(-1)" },
            { 12, " C(0)" },
            { 40, " E(2)" },
            { 60, " C(4)" },
            { 61, "C#(4)" },
            { 127, " G(9)" },
            { 128, "" },
            { -1, "" },
        };

        for (auto& [number, name] : cases)
            EXPECT_EQ (noteName (number), name) << number;
    }

    TEST (NameLists, ControllerAndFunctionNames)
    {
        // Two kinds of absence are kept apart: a valid number without a name gives "--", as 3 and
        // 20 do, while a number past 127 gives an empty string.
        const std::pair<int, const char*> controllers[] = {
            { 0, "Bank MSB*(GS)" },
            { 3, "--" },
            { 7, "Volume*(GM)" },
            { 16, "Gp Control #1" },
            { 19, "Gp Control #4" },
            { 20, "--" },
            { 75, "Sound Control #6" },
            { 79, "Sound Control #10" },
            { 80, "GP Control #5" },
            { 83, "GP Control #8" },
            { 121, "Reset All Contorllers(GM)" },
            { 127, "Poly Mode On" },
            { 128, "" },
        };

        for (auto& [number, name] : controllers)
            EXPECT_EQ (controllerName (number), name) << number;

        // One function number with the name expected in each of the two lists. The mackie column
        // also serves UserMcp, which shares that list.
        struct FunctionCase
        {
            int number;
            const char* mackie;
            const char* logic;
        };

        // The rows favour places where the lists differ: 40 is "Page<<" in one and "Track" in the
        // other, and 76 has a name only in the second. An empty string can mean an unnamed
        // function, as for 62, or a number out of range, as for 128.
        const FunctionCase functions[] = {
            { 0, "REC.1", "REC.1" },
            { 39, "Mon8", "Mon8" },
            { 40, "Page<<", "Track" },
            { 42, "Pan", " Pan/Surrnd" },
            { 45, "FX-Send", "Instrmt" },
            { 46, "<<8", "<<8" },
            { 51, "Edit", "" },
            { 53, "SMPTE/Beats", "SMPTE/Beats" },
            { 61, "F8", "F8" },
            { 62, "", "" },
            { 70, "Undo", "Shift" },
            { 71, "Redo", "" },
            { 73, "", "" },
            { 76, "", "Trim" },
            { 82, "", "Cancel" },
            { 86, "Loop", "Loop" },
            { 87, "Punch", "Drop" },
            { 90, "Next", "Solos" },
            { 101, "Scrub", "Scrub" },
            { 102, "Usr B", "User B" },
            { 112, "Touch.M", "Touch.M" },
            { 113, "SMPTE LED", "" },
            { 114, "Beats LED", "" },
            { 127, "", "" },
            { 128, "", "" },
        };

        for (auto& f : functions)
        {
            EXPECT_EQ (mcpFunctionName (Mackie, f.number), f.mackie) << f.number;
            EXPECT_EQ (mcpFunctionName (UserMcp, f.number), f.mackie) << f.number;
            EXPECT_EQ (mcpFunctionName (Logic, f.number), f.logic) << f.number;
        }
    }

    TEST (NameLists, PitchBendNamesAreWritable)
    {
        EXPECT_EQ (pitchBendName (0), "---");
        EXPECT_EQ (pitchBendName (127), "---");
        EXPECT_EQ (pitchBendName (128), "");

        setPitchBendName (5, "Bend five");
        // Writes outside 0 to 127 must leave the valid names alone, which the checks of 5 and 4
        // below sample.
        setPitchBendName (128, "ignored");
        setPitchBendName (-1, "ignored");

        EXPECT_EQ (pitchBendName (5), "Bend five");
        // Status nibble 0xE makes messageName read the same list, so the new name must show up
        // there at once.
        EXPECT_EQ (messageName (Mackie, Fader, 5, 0xE, 0), "Bend five");
        EXPECT_EQ (pitchBendName (4), "---");

        // The name would outlive this test, and a later one expects "---" for all 128 numbers.
        setPitchBendName (5, "---");
    }

    //==============================================================================
    struct CountCase
    {
        ControlMode mode;
        ControlKind kind;
        int layer, count;
    };

    TEST (CodeLists, CountsByModeKindAndLayer)
    {
        // The layer matters for the jog wheel: Mackie has 128 codes in layers 1 and 2, ProTools
        // has 4 there but a single one in layer 0. An unknown kind or mode has no codes at all.
        const CountCase cases[] = {
            { Mackie, Button, 0, 128 },
            { Logic, Knob, 0, 8 },
            { UserMcp, Jog, 0, 1 },
            { Mackie, Jog, 1, 128 },
            { Mackie, Jog, 2, 128 },
            { Mackie, Fader, 0, 16 },
            { Logic, Master, 0, 2 },
            { ProTools, Button, 0, 101 },
            { ProTools, Knob, 0, 8 },
            { ProTools, Jog, 0, 1 },
            { ProTools, Jog, 1, 4 },
            { ProTools, Jog, 2, 4 },
            { ProTools, Fader, 0, 16 },
            { ProTools, Master, 0, 2 },
            { UserHui, Button, 0, 101 },
            { UserHui, Knob, 0, 8 },
            { UserHui, Jog, 1, 2 },
            { UserHui, Fader, 0, 18 },
            { UserHui, Master, 0, 18 },
            { Mackie, badKind, 0, 0 },
            { static_cast<ControlMode> (5), Button, 0, 0 },
        };

        for (auto& c : cases)
            EXPECT_EQ (codeCount (c.mode, c.kind, c.layer), c.count) << "mode " << (int) c.mode << ", kind " << (int) c.kind << ", layer " << c.layer;
    }

    // The index is the place in a list and the code is the value found there. The two are equal
    // only in some lists, so each row states both.
    struct CodeCase
    {
        ControlMode mode;
        ControlKind kind;
        int layer, index, code;
        const char* name;
    };

    // Neither result alone tells whether an index was valid: code 0 is also that of the first
    // Mackie button, and the first ProTools button has code 18 but no name. The count is what sets
    // the limit.
    TEST (CodeLists, CodesAndNames)
    {
        // Many lists start at an offset: ProTools button 60 has code 60 + 18 = 78, and Mackie knob
        // 7 has 7 + 16 = 23. Codes can also repeat or skip: Mackie faders 0 and 7 both have code 0
        // and differ in name only, and ProTools faders go from 7 to 9 because 8 belongs to the
        // master fader.
        const CodeCase cases[] = {
            { Mackie, Button, 0, 0, 0, "REC.1" },
            { Mackie, Button, 0, 112, 112, "Touch.M" },
            { Logic, Button, 0, 40, 40, "Track" },
            { Mackie, Knob, 0, 0, 16, "Pan.1" },
            { Logic, Knob, 0, 7, 23, "Pan.8" },
            { UserMcp, Knob, 0, 7, 23, "" },
            { Mackie, Jog, 0, 0, 60, "Tape Tspt" },
            { Mackie, Jog, 1, 93, 93, "Stop" },
            { Logic, Jog, 2, 70, 70, "Shift" },
            { Mackie, Fader, 0, 0, 0, "Vol.1" },
            { Mackie, Fader, 0, 7, 0, "Vol.8" },
            { Mackie, Fader, 0, 8, 16, "Pan.1" },
            { UserMcp, Fader, 0, 15, 23, "Pan.8" },
            { Mackie, Master, 0, 0, 0, "Vol.M" },
            { Mackie, Master, 0, 1, 60, "Tape Tspt" },
            { ProTools, Button, 0, 0, 18, "" },
            { ProTools, Button, 0, 1, 19, "REC.1" },
            { ProTools, Button, 0, 60, 78, "Send A" },
            { ProTools, Button, 0, 98, 116, "Plugin Assign" },
            { ProTools, Button, 0, 100, 118, "Bypass" },
            { ProTools, Knob, 0, 0, 9, "Pan.1" },
            { ProTools, Knob, 0, 7, 16, "Pan.8" },
            { ProTools, Jog, 0, 0, 17, "Tape Tspt?" },
            { ProTools, Jog, 1, 0, 87, "Left?" },
            { ProTools, Jog, 1, 1, 89, "Right?" },
            { ProTools, Jog, 2, 2, 90, "Up?" },
            { ProTools, Jog, 2, 3, 86, "Down?" },
            { ProTools, Fader, 0, 7, 7, "Vol.8" },
            { ProTools, Fader, 0, 8, 9, "Pan.1" },
            { ProTools, Fader, 0, 15, 16, "Pan.8" },
            { ProTools, Master, 0, 0, 8, "Vol.M?" },
            { ProTools, Master, 0, 1, 17, "Tape Tspt?" },
            { UserHui, Button, 0, 1, 1, "TOU.1" },
            { UserHui, Knob, 0, 7, 7, "PAN.8" },
            { UserHui, Jog, 0, 1, 1, "Tape Fwd" },
            { UserHui, Fader, 0, 8, 8, "VOL.M" },
            { UserHui, Master, 0, 17, 17, "" },
            // outside the lists
            { Mackie, Knob, 0, 8, 0, "" },
            { Mackie, Jog, 0, 1, 0, "" },
            { Mackie, Master, 0, 2, 0, "" },
            { ProTools, Jog, 0, 1, 0, "" },
            { ProTools, Jog, 1, 4, 0, "" },
            { UserHui, Fader, 0, 18, 0, "" },
            { UserHui, Button, 0, -1, 0, "" },
            { Mackie, badKind, 0, 0, 0, "" },
        };

        for (auto& c : cases)
        {
            // Names the row in a failure message, since all rows share the two checks below.
            SCOPED_TRACE ("mode " + std::to_string ((int) c.mode) + ", kind " + std::to_string ((int) c.kind) + ", layer "
                          + std::to_string (c.layer) + ", index " + std::to_string (c.index));
            // Both lookups take the index before the layer, the reverse of the order in the table.
            // Both are plain integers, so swapping them would still compile.
            EXPECT_EQ (codeAt (c.mode, c.kind, c.index, c.layer), c.code);
            EXPECT_EQ (codeName (c.mode, c.kind, c.index, c.layer), c.name);
        }
    }

    TEST (CodeLists, ProToolsCodes)
    {
        // The last of 101 buttons: 100 + 18 = 118. The indexes on either side of the list, 101 and
        // -1, give 0.
        EXPECT_EQ (ptCode (Button, 100, 0), 118);
        EXPECT_EQ (ptCode (Button, 101, 0), 0);
        EXPECT_EQ (ptCode (Button, -1, 0), 0);
        EXPECT_EQ (ptCode (Knob, 8, 0), 0);
        // The code list ends after index 0 in this layer, where codeAt gives 0 for index 1. ptCode
        // itself sets no such limit.
        EXPECT_EQ (ptCode (Jog, 79, 0), 17); // every entry in layer 0
        EXPECT_EQ (ptCode (Jog, 4, 2), 0);
        EXPECT_EQ (ptCode (Fader, 16, 0), 0);
        EXPECT_EQ (ptCode (Master, 2, 0), 0);
        EXPECT_EQ (ptCode (badKind, 0, 0), 0);

        // Defaults exist between 40 and 63, and the neighbours 39 and 64 give 0. Indexes 40 and 47
        // map to themselves plus 19, but the later rows follow no such step, so they are listed
        // one by one.
        const std::pair<int, int> defaults[] = { { 40, 59 }, { 47, 66 }, { 48, 18 }, { 49, 111 }, { 52, 18 }, { 57, 92 }, { 63, 91 }, { 39, 0 }, { 64, 0 } };

        for (auto& [index, code] : defaults)
            EXPECT_EQ (ptDefault (index), code) << index;
    }

    TEST (CodeLists, CodePositionFindsTheFirstMatchOrZero)
    {
        // The Mackie master list holds the codes 0 and 60, so 60 is found at position 1. Code 61
        // is missing and gives 0, which is also the position of a first entry, so callers cannot
        // tell the two apart.
        EXPECT_EQ (codePosition (Mackie, Master, 60, 0), 1);
        EXPECT_EQ (codePosition (Mackie, Master, 61, 0), 0);
        EXPECT_EQ (codePosition (UserMcp, Fader, 0, 0), 0);
        // The first fader with code 16 comes after the eight volume faders, at index 8.
        EXPECT_EQ (codePosition (Logic, Fader, 16, 0), 8);
        // Layer 1 holds 87, 89, 90 and 86, which puts 90 at position 2. Layer 0 holds only 17, so
        // the same code is not found there.
        EXPECT_EQ (codePosition (ProTools, Jog, 90, 1), 2);
        EXPECT_EQ (codePosition (ProTools, Jog, 90, 0), 0);
        EXPECT_EQ (codePosition (ProTools, Button, 118, 0), 100);
        EXPECT_EQ (codePosition (ProTools, Button, 5, 0), 0);
        EXPECT_EQ (codePosition (UserHui, Button, 100, 0), 100);
        EXPECT_EQ (codePosition (UserHui, Knob, 8, 0), 0);
    }

    //==============================================================================
    TEST (MessageLists, McpNamesFollowTheStatusNibble)
    {
        // For nibble 9 the note name and the function name are joined by two spaces: 40 gives "
        // E(2)" and "Track". Nibble 0xB reads the controller list instead, where 7 is the volume.
        EXPECT_EQ (messageName (Logic, Button, 40, 9, 0), " E(2)  Track");
        EXPECT_EQ (messageName (Logic, Button, 7, 0xB, 0), "Volume*(GM)");
        EXPECT_EQ (messageName (Mackie, Button, 0, 9, 0), " C(-1)  REC.1");
        // Function 62 has no name, but the two separating spaces stay, so the text ends with them.
        EXPECT_EQ (messageName (Mackie, Button, 62, 9, 0), " D(4)  ");
        EXPECT_EQ (messageName (UserMcp, Knob, 3, 0xB, 0), "--");
        EXPECT_EQ (messageName (Mackie, Button, 0, 5, 0), " C(-1)  REC.1"); // an unknown nibble reads as a note
        EXPECT_EQ (messageName (Mackie, Button, 128, 9, 0), "");
        EXPECT_EQ (messageName (Mackie, badKind, 0, 9, 0), "(err)");

        // Nibbles 0xE and 0 must both give the default pitch bend name for every number, whatever
        // the kind of control.
        for (int i = 0; i < 128; ++i)
        {
            EXPECT_EQ (messageName (Logic, Fader, i, 0xE, 0), "---") << i;
            EXPECT_EQ (messageName (Mackie, Button, i, 0, 0), "---") << i;
        }
    }

    TEST (MessageLists, CountsAndValues)
    {
        // In these modes a message list spans all 128 numbers for every kind, and the value equals
        // the index. The code lists are shorter: a Logic knob has only 8 codes.
        for (auto kind : { Button, Knob, Jog, Fader, Master })
        {
            EXPECT_EQ (messageCount (Mackie, kind, 0), 128);
            EXPECT_EQ (messageValue (UserMcp, kind, 100, 0), 100);
        }

        EXPECT_EQ (messageCount (Mackie, badKind, 0), 0);

        // ProTools values are the codes plus one.
        const int jogValues[] = { 88, 90, 91, 87 };
        EXPECT_EQ (messageCount (ProTools, Jog, 1), 4);

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (messageValue (ProTools, Jog, i, 1), jogValues[i]);
            // The shift by one applies to the value alone. The name comes from the code at the
            // same index: index 1 has code 89 and value 90, but keeps the name of 89.
            EXPECT_EQ (messageName (ProTools, Jog, i, 9, 1), codeName (ProTools, Jog, i, 1));
        }

        // The first button has code 18, hence value 19. The second master entry has code 17, hence
        // 18.
        EXPECT_EQ (messageValue (ProTools, Button, 0, 0), 19);
        EXPECT_EQ (messageValue (ProTools, Master, 1, 0), 18);

        // UserHui's message list is its code list.
        EXPECT_EQ (messageCount (UserHui, Fader, 0), 18);
        // No shift here, unlike ProTools: index 17 has code 17 and value 17.
        EXPECT_EQ (messageValue (UserHui, Fader, 17, 0), 17);
        // The status nibble does not matter in this mode. With 0xB the name still comes from the
        // code list and not from the controller names.
        EXPECT_EQ (messageName (UserHui, Fader, 8, 0xB, 0), "VOL.M");

        // Outside the list the value is 0, which for Mackie is also the valid value of index 0.
        EXPECT_EQ (messageValue (Mackie, Button, 128, 0), 0);
        EXPECT_EQ (messageValue (ProTools, Jog, 4, 1), 0);
    }

    // Searches by value, not by code, and reports a miss as -1, so that it cannot be confused with
    // the first entry as in codePosition.
    TEST (MessageLists, MessagePositionFindsTheFirstMatchOrMinusOne)
    {
        // Value 91 is code 90 plus one, found at position 2, while value 90 is code 89 plus one at
        // position 1. Searching for the code itself would therefore land on a neighbour.
        EXPECT_EQ (messagePosition (ProTools, Jog, 91, 1), 2);
        EXPECT_EQ (messagePosition (ProTools, Jog, 90, 1), 1);
        // ProTools button values run from 19 to 119, so 0 is missing and 119 is at position 100.
        EXPECT_EQ (messagePosition (ProTools, Button, 0, 0), -1);
        EXPECT_EQ (messagePosition (ProTools, Button, 119, 0), 100);
        EXPECT_EQ (messagePosition (Mackie, Knob, 127, 0), 127);
        EXPECT_EQ (messagePosition (Mackie, Knob, 128, 0), -1);
        EXPECT_EQ (messagePosition (UserHui, Jog, 2, 0), -1);
        // An invalid kind has an empty list, so even value 0 is not found.
        EXPECT_EQ (messagePosition (Mackie, badKind, 0, 0), -1);
    }
} // namespace

} // namespace keyloom
