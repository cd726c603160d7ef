#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace keyloom
{

// The user's own preferences, read at start and written when one changes: Keyloom/preferences.xml
// in the user's application-data folder (~/.config on Linux), or the file KEYLOOM_PREFERENCES_FILE
// names. The mapping settings file is another matter: it is written at exit and never read.
class UserPreferences
{
public:
    explicit UserPreferences (const juce::File& file = defaultFile());

    static juce::File defaultFile();

    // The remembered zoom in percent, or fallback when none is remembered.
    int getZoomPercent (int fallback) const;

    // Remembers the zoom at once; failed when the file cannot be written.
    juce::Result setZoomPercent (int percent);

private:
    juce::PropertiesFile properties;

    JUCE_DECLARE_NON_COPYABLE (UserPreferences)
};

} // namespace keyloom
