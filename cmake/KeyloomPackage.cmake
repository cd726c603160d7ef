# The Debian package, made by CPack from the install rules (scripts/package-deb).

if (NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

set (CPACK_GENERATOR DEB)
set (CPACK_PACKAGE_NAME keyloom)
set (CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set (CPACK_PACKAGING_INSTALL_PREFIX /usr)
set (CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set (CPACK_STRIP_FILES ON)

# CPack installs through the install target, which would otherwise build everything, the tests
# too; scripts/package-deb builds only what is installed (keyloom_installed_files).
set (CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set (CPACK_DEBIAN_PACKAGE_MAINTAINER "${KEYLOOM_PACKAGE_MAINTAINER}")
set (CPACK_DEBIAN_PACKAGE_SECTION sound)
set (CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set (CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KEYLOOM_WEB_ADDRESS}")

# dpkg-shlibdeps finds the libraries the programs link. JUCE opens the X11 libraries and libcurl
# itself at run time, so those are named here; the screen-saver extension (kept off while a unit
# is flashed) and the authorities https downloads are checked against are only recommended.
set (CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set (CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1, libcurl4")
set (CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates, libxss1")

set (CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the MIDI mappings of Orbiq control surfaces")
set (CPACK_PACKAGE_DESCRIPTION
     "Keyloom edits the MIDI mappings of the Orbiq USB-MIDI control surfaces, the
Vantor master unit and the Surel extender, in their five operating modes. It
saves and loads mappings as files, sends them to a unit, and upgrades a unit's
firmware.

The command-line tool keyloom-cli does the same from a terminal and prints
what a unit sends. Both can attach a simulated unit, to be tried without
hardware.")

include (CPack)
