#include "MapComboBox.h"

namespace keyloom
{

void MapComboBox::clearItems()
{
    clear (juce::dontSendNotification);
    values.clearQuick();
}

void MapComboBox::addItemWithValue (const juce::String& text, int value)
{
    jassert (text.isNotEmpty()); // the box would drop the item but keep its value
    addItem (text, getNumItems() + 1);
    values.add (value);
}

void MapComboBox::selectIndex (int index)
{
    if (index >= 0 && index < getNumItems())
        setSelectedItemIndex (index, juce::dontSendNotification);
    else
        setSelectedId (0, juce::dontSendNotification);
}

} // namespace keyloom
