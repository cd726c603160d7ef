# Our own code builds warning-free with -Wall -Wextra; JUCE's headers are included as system
# headers (see KeyloomJuce.cmake) so their warnings do not count.

add_library (keyloom_warnings INTERFACE)
target_compile_options (keyloom_warnings INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers
    -Winvalid-pch) # a file that cannot use the precompiled JUCE headers says so

function (keyloom_target_defaults target)
    target_link_libraries (${target} PRIVATE keyloom_warnings)
    # Which of JUCE's precompiled headers fits depends on the target's links, all known only once
    # every folder has been read. A deferred call reads its arguments when it runs, hence EVAL.
    if (KEYLOOM_PRECOMPILE_JUCE)
        cmake_language (EVAL CODE "cmake_language (DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL keyloom_reuse_juce_headers [[${target}]])")
    endif()
endfunction()

# The GUI modules' header for a target that links keyloom_juce_gui through our own libraries, the
# other one otherwise.
function (keyloom_reuse_juce_headers target)
    get_target_property (pending ${target} LINK_LIBRARIES)
    set (seen)
    set (headers keyloom_juce_headers)

    while (pending)
        list (POP_FRONT pending current)
        if (current STREQUAL "keyloom_juce_gui")
            set (headers keyloom_juce_gui_headers)
            break()
        endif()
        if (current MATCHES "^keyloom" AND TARGET ${current} AND NOT current IN_LIST seen)
            list (APPEND seen ${current})
            get_target_property (links ${current} LINK_LIBRARIES)
            if (links)
                list (APPEND pending ${links})
            endif()
        endif()
    endwhile()

    target_precompile_headers (${target} REUSE_FROM ${headers})
endfunction()
