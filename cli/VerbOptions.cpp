/*
 * Sorts the words after a verb into a map from option name to values, and answers the verbs'
 * questions from it. Parsing comes first and stops at the first word that does not fit; the
 * queries then tell an absent option from one that was given. A flag is stored with an empty list,
 * so its presence is the information. The two checks return results that the verbs print as usage
 * errors.
 */
#include "VerbOptions.h"

namespace keyloom
{

namespace
{
    // "-1" is a value (out of range for every option that takes a number), not an option.
    bool isNegativeNumber (const juce::String& text)
    {
        // "-12" passes; "-", "-1a" and "-1.5" do not.
        return text.length() > 1 && text[0] == '-' && text.substring (1).containsOnly ("0123456789");
    }
} // namespace

juce::Result VerbOptions::parse (const juce::ArgumentList& args,
                                 const juce::StringArray& valuedOptions,
                                 const juce::StringArray& flags,
                                 const juce::StringArray& repeatable)
{
    given.clear();

    for (int i = 1; i < args.size(); ++i)
    {
        const auto text = args[i].text;
        // Cut at the first equals sign, so "--name=a=b" is the option "--name" with the value
        // "a=b".
        const auto name = text.upToFirstOccurrenceOf ("=", false, false);
        const bool hasInlineValue = text.containsChar ('=');

        if (given.count (name) > 0 && ! repeatable.contains (name))
            return juce::Result::fail ("The option " + name + " is given more than once");

        // A flag written with a value, such as "--extender=1", passes this by and is refused below
        // as unexpected.
        if (flags.contains (name) && ! hasInlineValue)
        {
            // Creates the entry without a value, which is enough for has().
            given[name] = {};
            continue;
        }

        if (! valuedOptions.contains (name) && ! repeatable.contains (name))
            return juce::Result::fail ("Unexpected argument " + text.quoted());

        juce::String value;

        // The next word is the value unless it looks like an option, so "--port --mode" complains
        // about the port instead of swallowing the mode. A value that begins with a dash can be
        // given after an equals sign.
        if (hasInlineValue)
            value = text.fromFirstOccurrenceOf ("=", false, false);
        else if (i + 1 < args.size() && (! args[i + 1].isOption() || isNegativeNumber (args[i + 1].text)))
            value = args[++i].text;
        else
            return juce::Result::fail ("The option " + name + " needs a value");

        given[name].add (value);

        if (value.trim().isEmpty())
            return juce::Result::fail ("The option " + name + " needs a value");
    }

    return juce::Result::ok();
}

bool VerbOptions::has (const juce::String& option) const { return given.count (option) > 0; }

juce::String VerbOptions::valueOf (const juce::String& option) const
{
    const auto found = given.find (option);
    // For a flag the list is empty, and JUCE answers an index beyond the end with an empty string.
    return found != given.end() ? found->second[0] : juce::String();
}

juce::StringArray VerbOptions::valuesOf (const juce::String& option) const
{
    const auto found = given.find (option);
    return found != given.end() ? found->second : juce::StringArray();
}

juce::Result VerbOptions::requireOneOf (const juce::String& first, const juce::String& second) const
{
    // Equal answers mean that both were given or neither was.
    if (has (first) == has (second))
        return juce::Result::fail ("Give either " + first + " or " + second);

    return juce::Result::ok();
}

juce::Result VerbOptions::require (const juce::String& option) const
{
    return has (option) ? juce::Result::ok() : juce::Result::fail ("The option " + option + " is required");
}

juce::File VerbOptions::fileOf (const juce::String& option) const
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (valueOf (option));
}

} // namespace keyloom
