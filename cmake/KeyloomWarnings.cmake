# Our own code builds warning-free with -Wall -Wextra; JUCE's headers are included as system
# headers (see KeyloomJuce.cmake) so their warnings do not count.

add_library (keyloom_warnings INTERFACE)
target_compile_options (keyloom_warnings INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers
    -Winvalid-pch) # a file that cannot use the precompiled JUCE headers says so

function (keyloom_target_defaults target)
    target_link_libraries (${target} PRIVATE keyloom_warnings)
    if (TARGET keyloom_juce_headers)
        target_precompile_headers (${target} REUSE_FROM keyloom_juce_headers)
    endif()
endfunction()
