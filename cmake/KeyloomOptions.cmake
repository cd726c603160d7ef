# Build switches shared by every target.

option (KEYLOOM_BUILD_TESTS "Build the GoogleTest suite" ON)
option (KEYLOOM_BUILD_BENCHMARKS "Build the benchmarks in bench/" ON)
set (KEYLOOM_NOTICE_LINE "Copyright (C) 2026 Corvane. All rights reserved." CACHE STRING "The maker's notice in the about boxes")
set (KEYLOOM_WEB_ADDRESS "https://www.corvane.com/" CACHE STRING "The maker's web site, linked from the about box and the upgrade wizard")
set (KEYLOOM_PACKAGE_MAINTAINER "Keyloom maintainers <maintainers@users.noreply.c-seed-eec00bb6.example>" CACHE STRING
    "Who answers for the Debian package: its Maintainer field and changelog")

set (KEYLOOM_SANITIZE OFF CACHE STRING
    "Build everything with sanitizers: OFF, ON (AddressSanitizer and UndefinedBehaviorSanitizer) or thread (ThreadSanitizer)")

if (NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set (CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

find_program (KEYLOOM_CCACHE ccache)
if (KEYLOOM_CCACHE)
    # ccache caches files that use a precompiled header (see KeyloomJuce.cmake) only with these.
    set (keyloom_launcher "${CMAKE_COMMAND}" -E env CCACHE_SLOPPINESS=pch_defines,time_macros "${KEYLOOM_CCACHE}")
    set (CMAKE_C_COMPILER_LAUNCHER ${keyloom_launcher})
    set (CMAKE_CXX_COMPILER_LAUNCHER ${keyloom_launcher})
endif()

if (KEYLOOM_SANITIZE STREQUAL "thread")
    # The device worker, the MIDI ports' threads and the simulated units share data: ThreadSanitizer
    # finds the races. Like the others, applied globally so that JUCE's side is seen too.
    add_compile_options (-O1 -g1 -fsanitize=thread -fno-omit-frame-pointer)
    add_link_options (-fsanitize=thread)
elseif (KEYLOOM_SANITIZE)
    # Applied globally so JUCE itself is instrumented too: a fault inside a JUCE call made with
    # our bad arguments must be caught as well.
    # -O1 with line tables only: the sanitizers' reports still name file and line, and the build
    # takes a third less time than at the build type's -O2 -g (these options come after its flags).
    add_compile_options (-O1 -g1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options (-fsanitize=address,undefined)

    # JUCE loads libX11 with dlopen and unloads it at exit. LeakSanitizer then no longer sees the
    # memory that libX11's globals still point to, and reports all of it as leaked. Linking libX11
    # into every program keeps it loaded to the end, so that only real leaks are reported.
    find_package (X11 REQUIRED)
    add_link_options (LINKER:--no-as-needed "${X11_X11_LIB}")

    # The same holds for libcurl, which JUCE opens by the name libcurl.so for a download and
    # unloads at exit, taking the TLS library's global state with it.
    find_library (KEYLOOM_CURL_LIBRARY NAMES curl REQUIRED)
    add_link_options (LINKER:--no-as-needed "${KEYLOOM_CURL_LIBRARY}")
endif()
