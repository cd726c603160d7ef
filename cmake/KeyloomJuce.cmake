# JUCE is compiled once, into two static libraries: keyloom_juce, the modules without windows
# (what the command-line tool and the libraries below the windows need), and keyloom_juce_gui, the
# graphics and window modules on top of it (the editor, the upgrade wizard and the tests). JUCE's
# CMake helpers want the modules linked PRIVATE, so the libraries re-export their include
# directories and definitions themselves.

find_package (JUCE 7.0.5 CONFIG REQUIRED)

set (keyloom_juce_modules
    juce_core
    juce_cryptography
    juce_events
    juce_data_structures
    juce_audio_basics
    juce_audio_devices)

set (keyloom_juce_gui_modules
    juce_graphics
    juce_gui_basics
    juce_gui_extra)

add_library (keyloom_juce STATIC)

target_link_libraries (keyloom_juce
    PRIVATE
        ${keyloom_juce_modules}
        juce::juce_recommended_config_flags)

# These decide what the JUCE headers declare, so every user must see the same values.
target_compile_definitions (keyloom_juce
    PUBLIC
        JUCE_STANDALONE_APPLICATION=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_WEB_BROWSER=0
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1)

# A module linked here would bring the modules it depends on, compiled a second time: the GUI
# library compiles only the GUI modules' own sources, with their settings and their own libraries.
add_library (keyloom_juce_gui STATIC)
target_link_libraries (keyloom_juce_gui PUBLIC keyloom_juce PRIVATE juce::juce_recommended_config_flags)

if (WIN32)
    # Debian's JUCE leaves out its own copies of zlib, libpng and libjpeg; for Windows they are
    # built from Debian's sources by scripts/build-windows. Downloads go through WinINet.
    find_package (ZLIB REQUIRED)
    find_package (PNG REQUIRED)
    find_package (JPEG REQUIRED)
    target_link_libraries (keyloom_juce
        PUBLIC
            ZLIB::ZLIB
            ws2_32 winmm ole32 oleaut32 uuid shlwapi version wininet imm32 comdlg32 shell32
            user32 advapi32 rpcrt4 setupapi winhttp)
    target_link_libraries (keyloom_juce_gui PUBLIC PNG::PNG JPEG::JPEG gdi32 comctl32 dwmapi)
    # Windows 7 and later.
    target_compile_definitions (keyloom_juce PUBLIC _WIN32_WINNT=0x0601 WINVER=0x0601)
    include (KeyloomJucePatches)
else()
    # libcurl is opened when a download first needs it, so that starting the editor does not load
    # it and the TLS libraries behind it.
    target_compile_definitions (keyloom_juce PUBLIC JUCE_USE_CURL=1 JUCE_LOAD_CURL_SYMBOLS_LAZILY=1)
    target_link_libraries (keyloom_juce_gui PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

foreach (module IN LISTS keyloom_juce_modules)
    target_include_directories (keyloom_juce SYSTEM INTERFACE
        $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions (keyloom_juce INTERFACE
        $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

# Read after the Windows patches have moved juce_gui_basics' sources.
foreach (module IN LISTS keyloom_juce_gui_modules)
    get_target_property (module_sources ${module} INTERFACE_SOURCES)
    get_target_property (module_links ${module} INTERFACE_LINK_LIBRARIES)
    list (REMOVE_ITEM module_links ${keyloom_juce_modules} ${keyloom_juce_gui_modules})
    target_sources (keyloom_juce_gui PRIVATE ${module_sources})
    if (module_links)
        target_link_libraries (keyloom_juce_gui PRIVATE ${module_links})
    endif()
    target_compile_options (keyloom_juce_gui PRIVATE $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_OPTIONS>)
    target_include_directories (keyloom_juce_gui SYSTEM PUBLIC
        $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions (keyloom_juce_gui PUBLIC
        $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

set_target_properties (keyloom_juce keyloom_juce_gui PROPERTIES POSITION_INDEPENDENT_CODE ON)

# Most of our files include JUCE, and parsing its headers costs more than compiling the file
# itself. They are parsed once per build, into a precompiled header that every target made with
# keyloom_target_defaults reuses: one for the targets without windows, one with the GUI modules,
# as their definitions differ. Each header's owner is a target of its own with an empty source. Not
# on Windows: there JUCE defines _CONSOLE in console programs only, so one precompiled header cannot
# serve both them and the editor.
set (keyloom_precompile_juce_default ON)
if (WIN32)
    set (keyloom_precompile_juce_default OFF)
endif()
option (KEYLOOM_PRECOMPILE_JUCE "Parse JUCE's headers once per build, into a precompiled header" ${keyloom_precompile_juce_default})

if (KEYLOOM_PRECOMPILE_JUCE)
    set (keyloom_juce_headers_source "${CMAKE_BINARY_DIR}/keyloom_juce_headers.cpp")
    file (CONFIGURE OUTPUT "${keyloom_juce_headers_source}" CONTENT "")

    add_library (keyloom_juce_headers OBJECT "${keyloom_juce_headers_source}")
    target_link_libraries (keyloom_juce_headers PRIVATE keyloom_juce)
    target_precompile_headers (keyloom_juce_headers PRIVATE
        <juce_audio_devices/juce_audio_devices.h>
        <juce_cryptography/juce_cryptography.h>
        <juce_data_structures/juce_data_structures.h>)

    add_library (keyloom_juce_gui_headers OBJECT "${keyloom_juce_headers_source}")
    target_link_libraries (keyloom_juce_gui_headers PRIVATE keyloom_juce_gui)
    target_precompile_headers (keyloom_juce_gui_headers PRIVATE
        <juce_gui_basics/juce_gui_basics.h>
        <juce_audio_devices/juce_audio_devices.h>
        <juce_cryptography/juce_cryptography.h>)
endif()
