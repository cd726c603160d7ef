#pragma once

#include "MainApp.h"
#include "UserPreferences.h"
#include "WindowZoom.h"

namespace keyloom
{

// The program's single top-level window. Escape and the close button quit, asking first when the
// mapping has edits that were neither saved nor sent.
class MainApp::MainWindow : public juce::DocumentWindow
{
public:
    // A menu bar model that declares no menus. It is never attached, so no menu bar is shown.
    class MenuBar : public juce::MenuBarModel
    {
    public:
        juce::StringArray getMenuBarNames() override { return {}; }
        juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
        void menuItemSelected (int, int) override {}
    };

    explicit MainWindow (const juce::String& title);

    // As Load File does once a file is chosen, failures included.
    void loadMappingFile (const juce::File& file);

    // A file a later start handed over: loaded once the editor is free for it.
    void openHandedOver (const juce::File& file);

    void closeButtonPressed() override;
    void focusGained (juce::Component::FocusChangeType cause) override;
    bool keyPressed (const juce::KeyPress& key) override;

    WindowZoom& getZoom() { return zoom; }

    // Quits once the unsaved edits are saved or the user lets them go (the close button's way).
    void quitWhenEditsAreKept();

private:
    MenuBar menuBar;
    UserPreferences preferences;
    WindowZoom zoom { *this, preferences };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

} // namespace keyloom
