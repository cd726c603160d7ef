#pragma once

#include "TitledComboBox.h"

namespace keyloom
{

// A combo box that keeps one number per item, filled together with its items.
class MapComboBox : public TitledComboBox
{
public:
    juce::Array<int>& itemValues() { return values; }
    const juce::Array<int>& itemValues() const { return values; }

    // The selected item's number; 0 with no selection.
    int selectedValue() const { return values[getSelectedItemIndex()]; }

    // Removes the items and their numbers, without notification.
    void clearItems();

    // Adds an item with the next id (1, 2, 3 ...) and its number.
    void addItemWithValue (const juce::String& text, int value);

    // Selects the item at an index without notification; an index outside the items selects none.
    void selectIndex (int index);

private:
    juce::Array<int> values;
};

} // namespace keyloom
