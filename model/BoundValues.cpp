#include "BoundValues.h"

namespace keyloom
{

namespace
{
    void setValueOf (OrbiqPlus& model, int id, int value)
    {
        auto control = model.getControl (id);

        // A negative jog value means a jog layer outside 0..2, which has nothing to show.
        if (control.isValid() && value >= 0)
            model.setValue (control, value);
    }
} // namespace

void applyBoundValues (OrbiqPlus& model)
{
    const auto& table = model.getMcpTable (model.getCurrentMode());
    auto layer = model.getEditorState().jogLayer;

    for (int id = 1; id <= 64; ++id)
        if (auto* entry = entryAt (table, slotOf (id, layer)))
            setValueOf (model, id, entry->data1);

    for (int jogLayer = 1; jogLayer < jogLayerCount; ++jogLayer)
        for (int direction = 0; direction < 2; ++direction)
            setValueOf (model, jogIdAt (jogLayer, direction), model.jogValue (jogLayer, direction));

    // The jog wheel's own ids keep their own (layer 0) messages, so that a map saved in another
    // layer loads back with the jog wheel unchanged; in another layer the setters would write that
    // layer's slot, and the surface shows the layer through its own ids 86..89.
    if (layer == 0)
        for (int direction = 0; direction < 2; ++direction)
            setValueOf (model, jogIdAt (0, direction), model.jogValue (0, direction));
}

} // namespace keyloom
