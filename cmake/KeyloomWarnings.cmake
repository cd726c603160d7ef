# Our own code builds warning-free with -Wall -Wextra; JUCE's headers are included as system
# headers (see KeyloomJuce.cmake) so their warnings do not count.

add_library (keyloom_warnings INTERFACE)
target_compile_options (keyloom_warnings INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers)

function (keyloom_target_defaults target)
    target_link_libraries (${target} PRIVATE keyloom_warnings)
endfunction()
