# The program for 64-bit Windows on the Windows API alone (app/win/),
# cross-built with Debian's MinGW-w64 (scripts/windows.sh): one puzzle15.exe
# that imports only Windows' own DLLs, a zip with it and its licence, and a
# per-user installer (cmake/windows-package.cmake).

add_library(puzzle15_win STATIC
    app/win/accessible.cpp app/win/accessible.h
    app/win/peers.cpp app/win/peers.h
    app/win/win_window.cpp app/win/win_window.h
)
# Windows 10's interface (per-monitor DPI: GetDpiForWindow,
# AdjustWindowRectExForDpi), in its UTF-16 form.
target_compile_definitions(puzzle15_win PUBLIC _WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX)
# Windows' own libraries alone. Those of the tool tips (comctl32) and of the
# accessible objects that screen readers read (oleacc, ole32, oleaut32) are
# loaded when first needed, not linked: loaded at start-up they took a fifth
# of the time to the window's first paint.
target_link_libraries(puzzle15_win PUBLIC puzzle15_platform PRIVATE puzzle15_warnings)

add_executable(puzzle15 WIN32 app/win/main.cpp ${PROJECT_BINARY_DIR}/puzzle15.rc)
target_link_libraries(puzzle15 PRIVATE puzzle15_form puzzle15_win puzzle15_warnings)

# Everything linked statically, the C++ runtime included, so that the
# program (and each test) runs where nothing else is installed. Unused
# sections dropped, symbols stripped, and no link time in the PE header, so
# that one commit gives one program file.
set(PUZZLE15_WINDOWS_LINK_OPTIONS -static -s -Wl,--gc-sections -Wl,--no-insert-timestamp)
foreach(target puzzle15_platform puzzle15_game puzzle15_form puzzle15_win puzzle15)
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
endforeach()
target_link_options(puzzle15 PRIVATE ${PUZZLE15_WINDOWS_LINK_OPTIONS})
# Targets made after this point (the tests) link the same way.
add_link_options(${PUZZLE15_WINDOWS_LINK_OPTIONS})

include(cmake/reproducible.cmake)
include(cmake/windows-resources.cmake)
# windres reads the icon and the manifest that the script names.
set_property(SOURCE ${PROJECT_BINARY_DIR}/puzzle15.rc APPEND PROPERTY OBJECT_DEPENDS
             ${PUZZLE15_ICO} ${PUZZLE15_MANIFEST})
include(cmake/packaging.cmake)

include(CTest)
if(BUILD_TESTING)
    add_subdirectory(tests/windows)
endif()
