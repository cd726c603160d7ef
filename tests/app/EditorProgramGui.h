#pragma once

#include "KeyloomProgramGui.h"

#include <juce_graphics/juce_graphics.h>

namespace keyloom
{

// The editor driven through its window with the mouse and keyboard, as a user would.
// Points of the editor's window (its content fills it), in the master layout.
inline const juce::Point<int> upgradeButton { 94, 557 };
inline const juce::Point<int> connectButton { 372, 557 };
inline const juce::Point<int> sendButton { 478, 557 };
inline const juce::Point<int> loadButton { 584, 557 };
inline const juce::Point<int> saveButton { 690, 557 };
inline const juce::Point<int> modePicker { 238, 492 };

// A point where a click selects nothing, and the surface with the message boxes below it, without
// the display strip where learn shows its sign.
inline const juce::Point<int> panelEdge { 5, 5 };
inline const juce::Rectangle<int> surfaceAndBoxes { 0, 110, 1000, 430 };

// The pointer first goes to the window's corner: a synchronous move to where it already is waits
// for a motion that never comes.
inline void clickAt (const juce::String& window, juce::Point<int> at)
{
    runTool ({ "xdotool", "mousemove", "--sync", "--window", window, "0", "0", "mousemove", "--sync", "--window", window, juce::String (at.x), juce::String (at.y), "click", "1" });
}

inline juce::Rectangle<int> geometryOf (const juce::String& window)
{
    juce::StringPairArray values;

    for (const auto& line : juce::StringArray::fromLines (runTool ({ "xdotool", "getwindowgeometry", "--shell", window })))
        values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));

    return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(), values["HEIGHT"].getIntValue() };
}

class EditorProgramGui : public KeyloomProgramGui
{
protected:
    // Clicks at a point of window until a window titled title shows, and returns that one: a click
    // while the program is busy or moving the focus may be lost.
    juce::String clickUntilWindow (const juce::String& window, juce::Point<int> at, const juce::String& title, ChildProgram& keyloom)
    {
        juce::String opened;
        EXPECT_TRUE (waitUntil ([&]
                                {
                                    clickAt (window, at);
                                    waitUntil ([&]
                                               {
                                                   opened = findWindows ("^" + title + "$", keyloom.getPid())[0];
                                                   return opened.isNotEmpty(); },
                                               2000);
                                    return opened.isNotEmpty(); },
                                startTimeoutMs))
            << "no window " << title << "\n"
            << keyloom.describe();
        return opened;
    }

    // Presses "OK" of a chooser dialog: its 300 x 200 content sits at the bottom of the window.
    void pressChooserOk (const juce::String& title, ChildProgram& keyloom)
    {
        const auto chooser = waitForDialog (title, keyloom);
        ASSERT_TRUE (chooser.isNotEmpty());
        const auto size = geometryOf (chooser);
        clickAt (chooser, { 140 + (size.getWidth() - 300) / 2, size.getHeight() - 25 });
        waitForDialogToClose (title, keyloom);
    }

    // Types a file's full path into the chooser's file box and confirms it.
    void chooseFile (const juce::String& title, const juce::File& file, ChildProgram& keyloom)
    {
        const auto dialog = waitForDialog (title, keyloom);
        ASSERT_TRUE (dialog.isNotEmpty());
        const auto size = geometryOf (dialog);
        clickAt (dialog, { size.getWidth() / 2, size.getHeight() - 63 });
        runTool ({ "xdotool", "type", "--delay", "10", file.getFullPathName() });
        runTool ({ "xdotool", "key", "Return" });
        runTool ({ "xdotool", "key", "Return" });
        waitForDialogToClose (title, keyloom);
    }

    // A part of the window as it shows on the screen, kept in the test's folder.
    juce::Image grab (const juce::String& window, const juce::String& name, juce::Rectangle<int> area = surfaceAndBoxes)
    {
        const auto file = folder.getChildFile (name + ".png");
        runTool ({ "import", "-window", window, "-crop", juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+" + juce::String (area.getX()) + "+" + juce::String (area.getY()), file.getFullPathName() });
        return juce::ImageFileFormat::loadFrom (file);
    }

    void pickUserDefine (const juce::String& window, const juce::String& keys)
    {
        clickAt (window, modePicker);
        juce::Thread::sleep (300);
        runTool ({ "xdotool", "key", "--delay", "50", keys, keys, keys, "Return" });
        juce::Thread::sleep (300);
    }
};

} // namespace keyloom
