#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace keyloom
{

// Sets or clears an environment variable for the life of the object, then restores it.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* nameToUse, const char* value)
        : name (nameToUse)
    {
        if (auto* old = std::getenv (name))
            previous = old;

        put (name, value);
    }

    ~ScopedEnvironmentVariable() { put (name, previous.has_value() ? previous->c_str() : nullptr); }

private:
    // Clears the variable for nullptr. Windows has no empty variables: an empty value clears it too.
    static void put (const char* variable, const char* value)
    {
#if defined(_WIN32)
        _putenv_s (variable, value != nullptr ? value : "");
#else
        if (value != nullptr)
            setenv (variable, value, 1);
        else
            unsetenv (variable);
#endif
    }

    const char* name;
    std::optional<std::string> previous;
};

} // namespace keyloom
