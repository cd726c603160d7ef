/*
 * Works out which function a control shows in the Hui modes from the bytes of its mapping record.
 * sentHuiPair reduces the record to a pair, sentFunctionPosition looks up that pair, or the
 * control's own code, in the mode's list, and sentFunctionCaption turns the result into text, with
 * fallbacks for a pair that has no name there. Nothing is cached: a call reads the model's current
 * mode, record and jog layer afresh.
 */
#include "SentHuiFunction.h"

#include "CodeLists.h"
#include "MapTree.h"
#include "MappingRecords.h"

namespace keyloom
{

namespace
{
    constexpr std::uint8_t zoneController = 0x0F;
    constexpr std::uint8_t knobLike = 0x40;
    constexpr std::uint8_t faderLike = 0x20;

    // ProTools codes of the pairs that are not buttons: the volumes 0..8, the pans 9..16 and the jog
    // wheel's transport 17.
    constexpr int firstVolumeCode = 0;
    constexpr int firstPanCode = 9;
    constexpr int jogTransportCode = 17;
    constexpr std::uint8_t jogZone = 0x0D;

    // A ProTools button sends its function's code as both zone and port; the other kinds send the
    // vocabulary's pairs, which stand for fixed codes.
    std::optional<int> proToolsCodeOf (ControlKind kind, HuiPair pair)
    {
        switch (kind)
        {
            case ControlKind::Button:
                // Unequal bytes match no ProTools function: 2B/2B gives code 43, while 2B/2C gives
                // none.
                if (pair.first == pair.second)
                    return pair.first;
                break;
            case ControlKind::Knob:
                if (pair.first == knobLike && pair.second < 8)
                    return firstPanCode + pair.second;
                break;
            case ControlKind::Fader:
            case ControlKind::MasterFader:
                if (pair.first == faderLike && pair.second <= 8)
                    return firstVolumeCode + pair.second;
                if (pair.first == knobLike && pair.second < 8)
                    return firstPanCode + pair.second;
                break;
            case ControlKind::JogWheel:
                if (pair.first == jogZone)
                    return jogTransportCode;
                break;
        }

        return std::nullopt;
    }

    juce::String hexPair (HuiPair pair)
    {
        auto hex = [] (std::uint8_t b)
        { return juce::String::toHexString ((int) b).paddedLeft ('0', 2).toUpperCase(); };
        return hex (pair.first) + "/" + hex (pair.second);
    }
} // namespace

bool namesItsStrip (ControlMode mode, ControlKind kind)
{
    return mode == ControlMode::ProTools && (kind == ControlKind::Knob || kind == ControlKind::Fader || kind == ControlKind::MasterFader);
}

std::optional<HuiPair> sentHuiPair (const OrbiqPlus& model, int id)
{
    if (! isHuiMode (model.getCurrentMode()) || ! isControlId (id))
        return std::nullopt;

    const auto bytes = mappingRecord (model, slotOf (id, 0)).bytes;
    const auto first = bytes[2];

    // This test has to come first: 0x0F lacks the 0x40 bit, so the code below would take it for
    // (0x20, 15).
    if (first == zoneController)
        return HuiPair { bytes[3], bytes[5] };

    // The low four bits are the number and the 0x40 bit decides the form: 0x43 becomes (0x40, 3)
    // and 0x23 becomes (0x20, 3).
    const auto n = static_cast<std::uint8_t> (first & 0x0F);
    return HuiPair { (first & knobLike) != 0 ? knobLike : faderLike, n };
}

int sentFunctionPosition (const OrbiqPlus& model, int id, ControlKind kind)
{
    const auto pair = sentHuiPair (model, id);

    if (! pair.has_value())
        return -1;

    const auto mode = model.getCurrentMode();

    if (mode == ControlMode::UserHui)
        return huiPairPosition (kind, *pair);

    // For a control that names its strip, the pair has done its work by existing, which proves the
    // mode and id valid; its bytes are not used.
    const auto code = namesItsStrip (mode, kind) ? std::optional<int> (model.getControl (id)[MapIds::value]) : proToolsCodeOf (kind, *pair);
    const auto layer = model.getEditorState().jogLayer;

    if (! code.has_value())
        return -1;

    const auto position = codePosition (mode, kind, *code, layer);
    // Reading the code back at the position found makes a code the list lacks end as -1, whatever
    // codePosition answers for it.
    return codeAt (mode, kind, position, layer) == *code ? position : -1;
}

juce::String sentFunctionCaption (const OrbiqPlus& model, int id, ControlKind kind)
{
    const auto pair = sentHuiPair (model, id);

    if (! pair.has_value())
        return {};

    const auto mode = model.getCurrentMode();
    const auto layer = model.getEditorState().jogLayer;

    // A position whose name is blank after trimming is treated like no position, so the search
    // goes on in the vocabulary.
    if (const auto position = sentFunctionPosition (model, id, kind); position >= 0)
        if (const auto name = codeName (mode, kind, position, layer).trim(); name.isNotEmpty())
            return name;

    // A pair the vocabulary lists shows as it names it, blank included.
    const auto vocabularyKind = kindOfId (id);

    if (const auto position = huiPairPosition (vocabularyKind, *pair); position >= 0)
        return huiPairName (vocabularyKind, position);

    return hexPair (*pair);
}

} // namespace keyloom
