#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace keyloom
{

// The operating modes of a controller. The value is what the mode picker and the transfer header use.
enum class ControlMode
{
    Mackie = 0,
    Logic = 1,
    ProTools = 2,
    UserMcp = 3,
    UserHui = 4
};

constexpr int controlModeCount = 5;

enum class ControlProtocol
{
    Mcp = 0,
    Hui = 1
};

enum class ControlKind
{
    Button = 0,
    Knob = 1,
    JogWheel = 2,
    Fader = 3,
    MasterFader = 4
};

constexpr int controlKindCount = 5;

enum class MessageType
{
    Note = 0,
    Cc = 1,
    Pitch = 2,
    Null = 3
};

//==============================================================================
// Text forms. Converting an out-of-range enumeration value gives the empty text; reading an
// unknown text gives the first value of the enumeration.
juce::String toText (ControlMode mode);
juce::String displayName (ControlMode mode);
ControlMode controlModeFromText (const juce::String& text); // trims white space, then compares exactly

juce::String toText (ControlKind kind);
ControlKind controlKindFromText (const juce::String& text);

juce::String toText (MessageType type);
MessageType messageTypeFromText (const juce::String& text);

bool isValid (ControlMode mode);
bool isValid (ControlKind kind);

bool isHuiMode (ControlMode mode); // ProTools and UserHui
bool isMcpMode (ControlMode mode); // Mackie, Logic and UserMcp
bool isUserMode (ControlMode mode); // UserMcp and UserHui
ControlProtocol protocolOf (ControlMode mode);

// The status nibble of a message type: Note 9, Cc 0xB, Pitch 0xE, and 0 for Null, which is what an
// entry holds after its type was set to "none".
int statusNibbleOf (MessageType type);

// 9 "note", 0xB "cc", 0xE "pitch"; any other nibble the empty text.
juce::String statusNibbleText (int nibble);

// The type of a nibble the editor offers: 9, 0xB, 0xE and 0 (Null); nothing for any other nibble.
std::optional<MessageType> messageTypeOfNibble (int nibble);

//==============================================================================
// Control ids 1..89 name the controls of the surface.
constexpr int firstControlId = 1;
constexpr int lastControlId = 89;
constexpr int controlCount = 89;

bool isControlId (int id);

// The kind follows from the id alone; ids outside 1..89 read as Button.
ControlKind kindOfId (int id);

// The jog wheel's two directions take other ids in jog layers 1 and 2.
constexpr int jogLayerCount = 3;
constexpr std::array<std::array<int, 2>, jogLayerCount> jogIds { { { 73, 74 }, { 86, 87 }, { 88, 89 } } };

// jogIds[layer][direction], or -1 outside the table.
int jogIdAt (int layer, int direction);

// Where a jog id sits in jogIds; nothing for any other id.
struct JogPlace
{
    int layer;
    int direction;
};

std::optional<JogPlace> jogPlaceOf (int id);

// The buttons that choose jog layers 1 and 2.
constexpr std::array<int, 2> jogLayerButtonIds { 75, 76 };

// Index of a control within its kind, which the code lists are indexed by; -1 for an id outside
// 1..89 or a jog id with a layer or direction outside 0..2 / 0..1.
int kindIndex (int id, int jogLayer, int jogDirection);

// Slots 1..98 are the places in the Mcp tables and the transfer order; slots 49..57 belong to no
// control. An id outside 0..89 gives the id itself, a jog id (73, 74) with a layer outside 0..2
// gives -1.
int slotOf (int id, int jogLayer);

} // namespace keyloom
