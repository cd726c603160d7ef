#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace keyloom
{
/** Shows text, which says what to choose, in prompt above the chooser's box. */
inline void showChooserPrompt (juce::Component& chooser, juce::Label& prompt, const juce::String& text)
{
    prompt.setText (text, juce::dontSendNotification);
    prompt.setJustificationType (juce::Justification::bottomLeft);
    prompt.setMinimumHorizontalScale (1.0f);
    chooser.addAndMakeVisible (prompt);
}

/** The layout every small chooser dialog shares: the prompt at the top, the list box across the
    middle, and "OK" left of "Cancel" in a 30-pixel strip 10 pixels in from the bottom right corner. */
inline void layOutChooser (juce::Rectangle<int> bounds, juce::Component& prompt, juce::Component& box, juce::Component& okButton, juce::Component& cancelButton)
{
    box.setBounds (8, bounds.getHeight() / 2 - 24, bounds.getWidth() - 16, 24);
    prompt.setBounds (8, 8, bounds.getWidth() - 16, box.getY() - 12);

    auto strip = bounds.removeFromBottom (30).translated (-10, -10);
    cancelButton.setBounds (strip.removeFromRight (100));
    okButton.setBounds (strip.removeFromRight (100));
}

/** Lets a dialog's content take the keyboard focus whenever the dialog gets it: held by the window
    itself, the focus goes nowhere with Tab, and Return and Space reach no button. */
inline void passFocusToContent (juce::DialogWindow& dialog)
{
    dialog.setWantsKeyboardFocus (false);
}

/** Runs a small chooser dialog around content (not owned), centred on centreAround, with a native
    title bar and not resizable; returns the modal result (0 when closed). The content's first
    control by focus order has the keyboard focus. */
inline int runChooserDialog (juce::Component& content, const juce::String& title, juce::Component* centreAround, bool escapeCloses)
{
    juce::DialogWindow::LaunchOptions options;
    options.content.setNonOwned (&content);
    options.dialogTitle = title;
    options.componentToCentreAround = centreAround;
    options.escapeKeyTriggersCloseButton = escapeCloses;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    auto* dialog = options.launchAsync();
    passFocusToContent (*dialog);
    content.grabKeyboardFocus();
    return dialog->runModalLoop();
}
} // namespace keyloom
