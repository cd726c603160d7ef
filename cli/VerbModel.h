#pragma once

#include "OrbiqPlus.h"

#include <memory>
#include <optional>

namespace keyloom
{

// Where a verb's mapping comes from: the factory map of a mode, or a mapping file.
struct MappingSource
{
    std::optional<ControlMode> mode;
    juce::File file; // used when there is no mode
};

// The mode whose text form ("mackie", "logic", "pro-tools", "usrdef-mcp", "usrdef-hui") is
// exactly the text; nothing for any other text.
std::optional<ControlMode> modeNamed (const juce::String& text);

// The model exactly as the editor holds it right after start-up once the source's mode has been
// chosen (or its file loaded) and nothing else edited: what the editor's Send Data sends and its
// Save File writes. Fails with the model's message when the file cannot be loaded.
juce::Result prepareVerbModel (const MappingSource& source, bool extenderSelected, std::unique_ptr<OrbiqPlus>& model);

} // namespace keyloom
