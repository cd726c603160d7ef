#include "VerbModel.h"

#include "BoundValues.h"

namespace keyloom
{

std::optional<ControlMode> modeNamed (const juce::String& text)
{
    for (int i = 0; i < controlModeCount; ++i)
        if (toText (static_cast<ControlMode> (i)) == text)
            return static_cast<ControlMode> (i);

    return std::nullopt;
}

juce::Result prepareVerbModel (const MappingSource& source, bool extenderSelected, std::unique_ptr<OrbiqPlus>& model)
{
    // A model of its own: the tool must not write the editor's settings file.
    model = OrbiqPlus::createDetached();
    model->getEditorState().extenderSelected = extenderSelected;

    if (source.mode.has_value())
    {
        model->setCurrentMode (*source.mode);
        model->refreshProtocol();
    }
    else
    {
        const auto loaded = model->loadMapping (source.file);

        if (loaded.failed())
            return loaded;
    }

    // The editor's surface sections rewrite the bound buttons' values when they bind.
    applyBoundValues (*model);
    return juce::Result::ok();
}

} // namespace keyloom
