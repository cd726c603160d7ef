# Windows builds compile a patched copy of JUCE's juce_gui_basics module, made in the build
# folder from Debian's modules and the patches in cmake/patches (each says why at its top). The
# copy is made again only when a patch changes, so that a new configure rebuilds nothing.

set (keyloom_juce_patches "${CMAKE_CURRENT_LIST_DIR}/patches/juce-windows-repaint-without-vblank.patch")
set (keyloom_patched_modules "${CMAKE_BINARY_DIR}/juce-patched")
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${keyloom_juce_patches})

set (keyloom_patches_hash "")
foreach (patch IN LISTS keyloom_juce_patches)
    file (SHA256 "${patch}" patch_hash)
    string (APPEND keyloom_patches_hash "${patch_hash}")
endforeach()
string (SHA256 keyloom_patches_hash "${JUCE_MODULES_DIR}${keyloom_patches_hash}")
set (keyloom_patches_stamp "${keyloom_patched_modules}/applied-${keyloom_patches_hash}")

if (NOT EXISTS "${keyloom_patches_stamp}")
    file (REMOVE_RECURSE "${keyloom_patched_modules}")
    file (COPY "${JUCE_MODULES_DIR}/juce_gui_basics" DESTINATION "${keyloom_patched_modules}")

    foreach (patch IN LISTS keyloom_juce_patches)
        execute_process (
            COMMAND patch --batch --forward --quiet -p1 -d "${keyloom_patched_modules}" -i "${patch}"
            RESULT_VARIABLE patch_result
            OUTPUT_VARIABLE patch_output
            ERROR_VARIABLE patch_output)
        if (NOT patch_result EQUAL 0)
            message (FATAL_ERROR "${patch} does not apply to ${JUCE_MODULES_DIR}:\n${patch_output}")
        endif()
    endforeach()

    file (TOUCH "${keyloom_patches_stamp}")
endif()

# The module's headers stay Debian's (the patches change none); only its compiled source moves.
get_target_property (keyloom_gui_basics_sources juce_gui_basics INTERFACE_SOURCES)
list (TRANSFORM keyloom_gui_basics_sources REPLACE "^${JUCE_MODULES_DIR}/juce_gui_basics/" "${keyloom_patched_modules}/juce_gui_basics/")
set_target_properties (juce_gui_basics PROPERTIES INTERFACE_SOURCES "${keyloom_gui_basics_sources}")
