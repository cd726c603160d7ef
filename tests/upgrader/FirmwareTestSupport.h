#pragma once

#include <cstdlib>
#include <juce_core/juce_core.h>
#include <optional>
#include <string>

namespace corvane::test
{
/** Points KEYLOOM_FIRMWARE_SERVER at a base URL for its lifetime. */
class FirmwareServerSetting
{
public:
    explicit FirmwareServerSetting (const juce::String& baseUrl)
    {
        if (const auto* value = std::getenv (name))
            previous = value;

        setenv (name, baseUrl.toRawUTF8(), 1);
    }

    ~FirmwareServerSetting()
    {
        if (previous.has_value())
            setenv (name, previous->c_str(), 1);
        else
            unsetenv (name);
    }

private:
    static constexpr const char* name = "KEYLOOM_FIRMWARE_SERVER";
    std::optional<std::string> previous;

    JUCE_DECLARE_NON_COPYABLE (FirmwareServerSetting)
};
} // namespace corvane::test
