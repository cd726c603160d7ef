#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace keyloom
{

// The options that follow a verb. A valued option is written "--name value" or "--name=value";
// a flag stands alone. Each may appear once, except the repeatable valued options.
class VerbOptions
{
public:
    // Reads every argument after the first (the verb). An argument that is not one of the given
    // options, a repeated option, or a valued option without its value fails with a usage message.
    juce::Result parse (const juce::ArgumentList& args,
                        const juce::StringArray& valuedOptions,
                        const juce::StringArray& flags,
                        const juce::StringArray& repeatable = {});

    bool has (const juce::String& option) const;
    juce::String valueOf (const juce::String& option) const; // the first value of a repeated option
    juce::StringArray valuesOf (const juce::String& option) const; // every value, in order

    // Fails unless exactly one of the two options was given.
    juce::Result requireOneOf (const juce::String& first, const juce::String& second) const;
    juce::Result require (const juce::String& option) const;

    // The value of an option as a file, relative paths taken from the working directory.
    juce::File fileOf (const juce::String& option) const;

private:
    std::map<juce::String, juce::StringArray> given;
};

} // namespace keyloom
