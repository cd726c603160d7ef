# Where the user's guide goes: beside the programs on Windows, where people who unpack the zip
# look; in the package's documentation folder elsewhere. The build tree lays it out as an
# installation does, so the about box finds it from a built program too.

if (WIN32)
    set (KEYLOOM_GUIDE_FOLDER "${CMAKE_INSTALL_BINDIR}")
    set (KEYLOOM_GUIDE_NAME "Keyloom User Guide.html")
else()
    set (KEYLOOM_GUIDE_FOLDER "${CMAKE_INSTALL_DATADIR}/doc/keyloom")
    set (KEYLOOM_GUIDE_NAME "user-guide.html")
endif()

set (KEYLOOM_GUIDE "${CMAKE_BINARY_DIR}/${KEYLOOM_GUIDE_FOLDER}/${KEYLOOM_GUIDE_NAME}")
# The programs find it by this path, taken from their own folder.
file (RELATIVE_PATH KEYLOOM_GUIDE_FROM_PROGRAMS "/${CMAKE_INSTALL_BINDIR}" "/${KEYLOOM_GUIDE_FOLDER}/${KEYLOOM_GUIDE_NAME}")
