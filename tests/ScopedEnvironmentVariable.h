#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets or clears an environment variable for the life of the object, then restores it.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* nameToUse, const char* value)
        : name (nameToUse)
    {
        if (auto* old = std::getenv (name))
            previous = old;

        set (name, value);
    }

    ~ScopedEnvironmentVariable()
    {
        set (name, previous.has_value() ? previous->c_str() : nullptr);
    }

private:
    // Windows' C library changes the process environment through _putenv_s, where an empty value
    // removes the variable.
    static void set (const char* variable, const char* value)
    {
#ifdef _WIN32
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
