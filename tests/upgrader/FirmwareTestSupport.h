#pragma once

#include "../ScopedEnvironmentVariable.h"

#include <juce_core/juce_core.h>

namespace keyloom
{

namespace test
{
    /** Points KEYLOOM_FIRMWARE_SERVER at a base URL for its lifetime. */
    struct FirmwareServerSetting : public ScopedEnvironmentVariable
    {
        explicit FirmwareServerSetting (const juce::String& baseUrl)
            : ScopedEnvironmentVariable ("KEYLOOM_FIRMWARE_SERVER", baseUrl.toRawUTF8())
        {
        }
    };
} // namespace test

} // namespace keyloom
