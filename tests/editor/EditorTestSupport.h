#pragma once

#include "../model/ModelTestSupport.h"

#include "ContentComponent.h"
#include "MapTree.h"

// The main view on a model of its own, driven as a user would: clicks on surface controls, picks
// in the boxes and keys. Nothing here opens a window.
class EditorTest : public ModelTest
{
protected:
    EditorTest()
    {
        view->showAlert = [this] (const juce::String& title, const juce::String& message)
        { alerts.add (title + ": " + message); };
    }

    std::unique_ptr<ContentComponent> view = std::make_unique<ContentComponent> (*model);
    juce::StringArray alerts; // what the view told the user, "title: message"

    // The surface button of a control id, as the view's loops find it.
    MappableButton* buttonOf (int id) const
    {
        for (auto* section : { static_cast<juce::Component*> (&view->getMixerSection()), static_cast<juce::Component*> (&view->getControlSection()) })
            for (auto* child : section->getChildren())
                if (auto* button = dynamic_cast<MappableButton*> (child); button != nullptr && button->getControlId() == id)
                    return button;

        return nullptr;
    }

    // Clicks like the mouse does: the click reaches the listeners through the message loop.
    void click (juce::Button& button) const
    {
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    void clickControl (int id) const
    {
        auto* button = buttonOf (id);
        ASSERT_NE (button, nullptr) << "no button for control " << id;
        click (*button);
    }

    // A user's pick of an item in a box, by its text.
    static void pick (juce::ComboBox& box, const juce::String& itemText)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
        {
            if (box.getItemText (i) == itemText)
            {
                box.setSelectedItemIndex (i, juce::sendNotificationSync);
                return;
            }
        }

        ADD_FAILURE() << "no item " << itemText << " in the box";
    }

    static void pickIndex (juce::ComboBox& box, int index) { box.setSelectedItemIndex (index, juce::sendNotificationSync); }

    // The mode as the user chooses it: the mode picker, then for a user mode the protocol picker.
    void chooseMode (ControlMode mode)
    {
        pickIndex (view->getModeBox(), juce::jmin (static_cast<int> (mode), 3));

        if (isUserMode (mode))
            pickIndex (view->getProtocolBox(), mode == ControlMode::UserHui ? 1 : 0);

        ASSERT_EQ (model->getCurrentMode(), mode);
    }

    void press (int keyCode) const { view->keyPressed (juce::KeyPress (keyCode)); }

    static juce::String selectedText (const juce::ComboBox& box) { return box.getText(); }

    int property (int id, const juce::Identifier& name) const { return model->getControl (id)[name]; }
};
