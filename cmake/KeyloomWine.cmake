# A Windows build made on Linux runs its programs under Wine: the tests through ctest, and anything
# the build itself runs. The build folder has a Wine prefix of its own, made on first use.

set (KEYLOOM_WINEPREFIX "${CMAKE_BINARY_DIR}/wine")
configure_file ("${PROJECT_SOURCE_DIR}/packaging/windows/wine-run.in" "${CMAKE_BINARY_DIR}/wine-run"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
    @ONLY)
set (CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run")
