/*
 * Turns message numbers and control indexes into the texts the editor shows. Most lookups go
 * through nameAt, which checks the index against the length of a constant list and answers with
 * empty text outside it. The pitch bend names are the exception: they live in one writable array
 * shared by the whole process, which setPitchBendName fills and pitchBendName reads. That array
 * has no lock, so both must stay on the message thread. Note names are put together from a pitch
 * class and an octave.
 */
#include "NameLists.h"

#include <array>

namespace keyloom
{

namespace
{
    // clang-format off
constexpr const char* mackieFunctionNames[128] = {
    "REC.1", "REC.2", "REC.3", "REC.4", "REC.5", "REC.6", "REC.7", "REC.8", // 0..7
    "SOLO.1", "SOLO.2", "SOLO.3", "SOLO.4", "SOLO.5", "SOLO.6", "SOLO.7", "SOLO.8", // 8..15
    "MUTE.1", "MUTE.2", "MUTE.3", "MUTE.4", "MUTE.5", "MUTE.6", "MUTE.7", "MUTE.8", // 16..23
    "SEL.1", "SEL.2", "SEL.3", "SEL.4", "SEL.5", "SEL.6", "SEL.7", "SEL.8", // 24..31
    "Mon1", "Mon2", "Mon3", "Mon4", "Mon5", "Mon6", "Mon7", "Mon8", // 32..39
    "Page<<", "Page>>", "Pan", "Ins", "EQ", "FX-Send", "<<8", "8>>", // 40..47
    "1<", ">1", "Flip", "Edit", "Name/Value", "SMPTE/Beats", "F1", "F2", // 48..55
    "F3", "F4", "F5", "F6", "F7", "F8", "", "", // 56..63
    "", "", "", "", "", "", "Undo", "Redo", // 64..71
    "Save", "", "Read", "Write", "", "", "Mixer", "Motor", // 72..79
    "VSTi", "Master", "", "Shift", "Trnspt<", "Trnspt>", "Loop", "Punch", // 80..87
    "Prev", "Add", "Next", "Rewind", "FastFwd", "Stop", "Play", "Record", // 88..95
    "Up", "Down", "Left", "Right", "Zoom", "Scrub", "Usr B", "Usr A", // 96..103
    "Touch.1", "Touch.2", "Touch.3", "Touch.4", "Touch.5", "Touch.6", "Touch.7", "Touch.8", // 104..111
    "Touch.M", "SMPTE LED", "Beats LED", "", "", "", "", "", // 112..119
    "", "", "", "", "", "", "", "", // 120..127
};
    // clang-format on

    // clang-format off
constexpr const char* logicFunctionNames[128] = {
    "REC.1", "REC.2", "REC.3", "REC.4", "REC.5", "REC.6", "REC.7", "REC.8", // 0..7
    "SOLO.1", "SOLO.2", "SOLO.3", "SOLO.4", "SOLO.5", "SOLO.6", "SOLO.7", "SOLO.8", // 8..15
    "MUTE.1", "MUTE.2", "MUTE.3", "MUTE.4", "MUTE.5", "MUTE.6", "MUTE.7", "MUTE.8", // 16..23
    "SEL.1", "SEL.2", "SEL.3", "SEL.4", "SEL.5", "SEL.6", "SEL.7", "SEL.8", // 24..31
    "Mon1", "Mon2", "Mon3", "Mon4", "Mon5", "Mon6", "Mon7", "Mon8", // 32..39
    "Track", "Send", " Pan/Surrnd", "Plug-in", "EQ", "Instrmt", "<<8", "8>>", // 40..47
    "1<", ">1", "Flip", "", "Name/Value", "SMPTE/Beats", "F1", "F2", // 48..55
    "F3", "F4", "F5", "F6", "F7", "F8", "", "", // 56..63
    "", "", "", "", "", "", "Shift", "", // 64..71
    "", "", "Read/Off", "Write", "Trim", "Touch", "Latch", "Group", // 72..79
    "Save", "Undo", "Cancel", "Enter", "Marker", "Nudge", "Loop", "Drop", // 80..87
    "Replace", "Click", "Solos", "Rewind", "FastFwd", "Stop", "Play", "Record", // 88..95
    "Up", "Down", "Left", "Right", "Zoom", "Scrub", "User B", "User A", // 96..103
    "Touch.1", "Touch.2", "Touch.3", "Touch.4", "Touch.5", "Touch.6", "Touch.7", "Touch.8", // 104..111
    "Touch.M", "", "", "", "", "", "", "", // 112..119
    "", "", "", "", "", "", "", "", // 120..127
};
    // clang-format on

    // clang-format off
constexpr const char* controllerNames[128] = {
    "Bank MSB*(GS)", "Modulation(GM)", "Breath", "--", // 0..3
    "Foot Pedal", "Portamento Time(GM)", "Data Entry MSB(GM)", "Volume*(GM)", // 4..7
    "Balance(GM)", "--", "Pan(GM)", "Expression*(GM)", // 8..11
    "--", "--", "--", "--", // 12..15
    "Gp Control #1", "Gp Control #2", "Gp Control #3", "Gp Control #4", // 16..19
    "--", "--", "--", "--", // 20..23
    "--", "--", "--", "--", // 24..27
    "--", "--", "--", "--", // 28..31
    "--", "--", "--", "--", // 32..35
    "--", "--", "Data Entry LSB", "--", // 36..39
    "--", "--", "--", "--", // 40..43
    "--", "--", "--", "--", // 44..47
    "--", "--", "--", "--", // 48..51
    "--", "--", "--", "--", // 52..55
    "--", "--", "--", "--", // 56..59
    "--", "--", "--", "--", // 60..63
    "Hold Pedal #1*(GM)", "Portamento(Gs)", "Sostenuto(Gs)", "Soft Pedal(Gs)", // 64..67
    "Legato Pedal", "Hold Pedal #2", "Sound Variation", "Sound Timbre", // 68..71
    "Sound Release Time", "Sound Attack Time", "Sound Brightness", "Sound Control #6", // 72..75
    "Sound Control #7", "Sound Control #8", "Sound Control #9", "Sound Control #10", // 76..79
    "GP Control #5", "GP Control #6", "GP Control #7", "GP Control #8", // 80..83
    "Portamento Control(GS)", "--", "--", "--", // 84..87
    "--", "--", "--", "Reverb Level(GS)", // 88..91
    "Tremolo Depth", "Chorus Level(GS)", "Celeste Depth", "Phaser Depth", // 92..95
    "Data Increment", "Data Decrement", "Non-RPN*Param LSB(GS)", "Non-RPN*Param MSB(GS)", // 96..99
    "RPN*Parameter LSB(GM)", "RPN*Parameter MSB(GM)", "--", "--", // 100..103
    "--", "--", "--", "--", // 104..107
    "--", "--", "--", "--", // 108..111
    "--", "--", "--", "--", // 112..115
    "--", "--", "--", "--", // 116..119
    "All Sound Off*(GS)", "Reset All Contorllers(GM)", "Local On/Off", "All Notes Off*(GM)", // 120..123
    "Omni Mode Off", "Omni Mode On", "Mono Mode On", "Poly Mode On", // 124..127
};
    // clang-format on

    // clang-format off
constexpr const char* proToolsFunctionNames[119] = {
    "Vol.1", "Vol.2", "Vol.3", "Vol.4", "Vol.5", "Vol.6", "Vol.7", "Vol.8", // 0..7
    "Vol.M?", "Pan.1", "Pan.2", "Pan.3", "Pan.4", "Pan.5", "Pan.6", "Pan.7", // 8..15
    "Pan.8", "Tape Tspt?", "", "REC.1", "REC.2", "REC.3", "REC.4", "REC.5", // 16..23
    "REC.6", "REC.7", "REC.8", "SOLO.1", "SOLO.2", "SOLO.3", "SOLO.4", "SOLO.5", // 24..31
    "SOLO.6", "SOLO.7", "SOLO.8", "MUTE.1", "MUTE.2", "MUTE.3", "MUTE.4", "MUTE.5", // 32..39
    "MUTE.6", "MUTE.7", "MUTE.8", "SEL.1", "SEL.2", "SEL.3", "SEL.4", "SEL.5", // 40..47
    "SEL.6", "SEL.7", "SEL.8", "Mon1", "Mon2", "Mon3", "Mon4", "Mon5", // 48..55
    "Mon6", "Mon7", "Mon8", "Touch.1", "Touch.2", "Touch.3", "Touch.4", "Touch.5", // 56..63
    "Touch.6", "Touch.7", "Touch.8", "Ctrl", "Shift", "Alt", "Undo", "Cmd", // 64..71
    "Option", "Save", "Mix?", "Edit", "Transpt", "MemLock", "Send A", "Send B", // 72..79
    "Send C", "Send D", "Send E", "Pan", "Input", "Output", "Down?", "Left?", // 80..87
    "Zoom?", "Right?", "Up?", "Scrub?", "Rewind", "FastFwd", "Stop", "Play", // 88..95
    "Record", "Loop", "Punch", "IN", "OUT", "Flip", "1<", "<<8", // 96..103
    ">1", "8>>", "Enter", "Suspend", "?Latch", "?Read", "?Off", "?Write", // 104..111
    "?Touch", "?Trim", "Assign", "Cancel", "Plugin Assign", "Compare", "Bypass", // 112..118
};
    // clang-format on

    constexpr const char* knobNames[] = { "Pan.1", "Pan.2", "Pan.3", "Pan.4", "Pan.5", "Pan.6", "Pan.7", "Pan.8" };

    // clang-format off
constexpr const char* faderNames[] = {
    "Vol.1", "Vol.2", "Vol.3", "Vol.4", "Vol.5", "Vol.6", "Vol.7", "Vol.8", // 0..7
    "Pan.1", "Pan.2", "Pan.3", "Pan.4", "Pan.5", "Pan.6", "Pan.7", "Pan.8", // 8..15
};
    // clang-format on

    constexpr const char* masterNames[] = { "Vol.M", "Tape Tspt" };

    // The natural notes have a leading space so that every name is two characters wide and the
    // octaves line up in a list. Code comparing or searching these names has to allow for that
    // space.
    constexpr const char* pitchClassNames[12] = { " C", "C#", " D", "D#", " E", " F", "F#", " G", "G#", " A", "A#", " B" };

    // N is taken from the array itself, so a list can grow or shrink without a length to update
    // here, and each list has its own limit: 128 for the controllers, 119 for ProTools, 2 for the
    // masters. Both ends are checked because callers may pass a negative index. Empty text can
    // also come from inside a list, as for Mackie number 62, so it does not prove that the number
    // was out of range.
    template <size_t N>
    juce::String nameAt (const char* const (&names)[N], int index)
    {
        return index >= 0 && index < (int) N ? names[index] : "";
    }

    // The array is created on the first call, whichever of the reader and the writer comes first,
    // so a name written early is not overwritten by the filling later. A reference is returned
    // because setPitchBendName must change the one shared array; a copy would lose the new name.
    std::array<juce::String, pitchBendNameCount>& pitchBendNames()
    {
        static std::array<juce::String, pitchBendNameCount> names = []
        {
            std::array<juce::String, pitchBendNameCount> filled;
            filled.fill ("---");
            return filled;
        }();

        return names;
    }
} // namespace

// The same number can mean different things in the two lists: 70 is "Shift" in Logic and "Undo" in
// Mackie. The mode must therefore be the one the number belongs to. Any mode value other than
// Logic, even an invalid one, takes the Mackie list.
juce::String mcpFunctionName (ControlMode mode, int number)
{
    return mode == ControlMode::Logic ? nameAt (logicFunctionNames, number)
                                      : nameAt (mackieFunctionNames, number);
}

juce::String noteName (int number)
{
    // This must come before the remainder below: in C++ a negative number can leave a negative
    // remainder, which would index in front of the pitch class names.
    if (number < 0 || number > 127)
        return {};

    // The remainder picks the pitch class and the whole division the octave, lowered by one so
    // that note 60 is C(4). For 47, 47 % 12 = 11 gives " B" and 47 / 12 - 1 = 2 gives the octave,
    // together " B(2)".
    return juce::String (pitchClassNames[number % 12]) + "(" + juce::String (number / 12 - 1) + ")";
}

// Controller 3 gives "--" because it is in the list without a name, while 128 gives empty text
// because it is outside the list.
juce::String controllerName (int number) { return nameAt (controllerNames, number); }

// Returns a text of its own, so a later setPitchBendName does not change a name already handed
// out; a view has to ask again to show the new one.
juce::String pitchBendName (int number)
{
    return number >= 0 && number < pitchBendNameCount ? pitchBendNames()[(size_t) number] : juce::String();
}

void setPitchBendName (int index, const juce::String& name)
{
    if (index >= 0 && index < pitchBendNameCount)
        pitchBendNames()[(size_t) index] = name;
}

juce::String knobName (int index) { return nameAt (knobNames, index); }
// Volumes come first and pans follow from index 8, so index 9 is "Pan.2" and index 16 gives empty
// text.
juce::String faderName (int index) { return nameAt (faderNames, index); }
juce::String masterName (int index) { return nameAt (masterNames, index); }
juce::String jogName() { return "Tape Tspt"; }

// This list is shorter than the 128 values of a MIDI data byte: 118 is "Bypass", and 119..127 give
// empty text like a negative code. Code 18 lies inside the list but has no name, so it gives empty
// text too.
juce::String proToolsFunctionName (int code) { return nameAt (proToolsFunctionNames, code); }

} // namespace keyloom
