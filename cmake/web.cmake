# The program in the browser (scripts/web.sh): the web front end (app/web/)
# on the page's own elements, built with emscripten into a site, one folder
# that any static web server serves as it is.
set(PUZZLE15_SITE_DIR "${PROJECT_BINARY_DIR}/site" CACHE PATH "The folder the web build puts the site into")

add_library(puzzle15_web STATIC
    app/web/dom.cpp app/web/dom.h
    app/web/peers.cpp app/web/peers.h
    app/web/web_window.cpp app/web/web_window.h
)
target_link_libraries(puzzle15_web PUBLIC puzzle15_platform PRIVATE puzzle15_warnings)

add_executable(puzzle15 app/web/main.cpp)
target_link_libraries(puzzle15 PRIVATE puzzle15_form puzzle15_web puzzle15_warnings)

# Size first: every byte is waited for on a pupil's first visit. A
# handler's run-time error is a C++ exception that the program catches
# (app/platform/errors.h), with emscripten's exceptions made in JavaScript,
# which every browser runs.
foreach(target puzzle15_platform puzzle15_game puzzle15_form puzzle15_web puzzle15)
    target_compile_options(${target} PRIVATE -Oz "SHELL:-s DISABLE_EXCEPTION_CATCHING=0")
endforeach()
target_link_options(puzzle15 PRIVATE -Oz
    "SHELL:-s DISABLE_EXCEPTION_CATCHING=0"
    "SHELL:-s ENVIRONMENT=web"
    # No files: standard error, where a handler's error is reported, goes
    # to the console all the same.
    "SHELL:-s FILESYSTEM=0"
    "SHELL:-s MALLOC=emmalloc"
    "SHELL:-s TEXTDECODER=2"
    "SHELL:-s DYNAMIC_EXECUTION=0")

# The window's font: a subset of Liberation Serif, which has the metrics of
# Times New Roman, with only the glyphs of the window's texts (its licence,
# the SIL Open Font License 1.1, is in the site).
# Liberation 2 is Debian 12's fonts-liberation2 and Debian 13's
# fonts-liberation (Debian 12's fonts-liberation is the older 1.07).
foreach(package fonts-liberation2 fonts-liberation)
    string(REPLACE "fonts-" "" folder ${package})
    set(PUZZLE15_WEB_FONT /usr/share/fonts/truetype/${folder}/LiberationSerif-Regular.ttf)
    set(PUZZLE15_WEB_FONT_COPYRIGHT /usr/share/doc/${package}/copyright)
    if(EXISTS ${PUZZLE15_WEB_FONT} AND EXISTS ${PUZZLE15_WEB_FONT_COPYRIGHT})
        file(STRINGS ${PUZZLE15_WEB_FONT_COPYRIGHT} ofl REGEX "^License: .*OFL")
        if(ofl)
            break()
        endif()
    endif()
    set(PUZZLE15_WEB_FONT "")
endforeach()
if(NOT PUZZLE15_WEB_FONT)
    message(FATAL_ERROR "Liberation Serif 2 is missing (package fonts-liberation2 on Debian 12, "
                        "fonts-liberation on Debian 13)")
endif()
find_program(PUZZLE15_PYFTSUBSET pyftsubset REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/web/serif.woff2
    COMMAND ${CMAKE_COMMAND}
            "-DTEXTS=${PROJECT_SOURCE_DIR}/resources/texts.json"
            "-DDESCRIPTION=${PROJECT_SOURCE_DIR}/resources/description.txt"
            "-DFONT=${PUZZLE15_WEB_FONT}"
            "-DOUTPUT=${PROJECT_BINARY_DIR}/web/serif.woff2"
            "-DPYFTSUBSET=${PUZZLE15_PYFTSUBSET}"
            -P ${CMAKE_CURRENT_LIST_DIR}/web_font.cmake
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/web_font.cmake ${PROJECT_SOURCE_DIR}/resources/texts.json
            ${PROJECT_SOURCE_DIR}/resources/description.txt ${PUZZLE15_WEB_FONT}
    COMMENT "Making the window's font, a subset of Liberation Serif"
    VERBATIM)

# The font's licence: the copyright and licence paragraph of Debian's
# machine-readable copyright file, as plain text.
file(READ ${PUZZLE15_WEB_FONT_COPYRIGHT} font_copyright)
string(REGEX MATCH "\nFiles: \\*\nCopyright:\n(( [^\n]*\n)+)License: ([^\n]*)\n(( [^\n]*\n)+)" _ "${font_copyright}")
if(NOT CMAKE_MATCH_1 OR NOT CMAKE_MATCH_4)
    message(FATAL_ERROR "${PUZZLE15_WEB_FONT_COPYRIGHT}: no copyright and licence for Files: *")
endif()
# Each line of a paragraph's body is indented by a blank, and " ." stands
# for an empty line.
set(font_licence "\n${CMAKE_MATCH_1}\n${CMAKE_MATCH_4}")
string(REPLACE "\n " "\n" font_licence "${font_licence}")
string(REGEX REPLACE "\n\\.(\n|$)" "\n\\1" font_licence "${font_licence}")
string(REGEX REPLACE "\n\\.(\n|$)" "\n\\1" font_licence "${font_licence}")
string(PREPEND font_licence "Liberation Serif Regular (LiberationSerif-Regular.ttf), of which serif.woff2 is a subset\n")
file(WRITE ${PROJECT_BINARY_DIR}/web/LiberationSerif-LICENSE.txt "${font_licence}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PUZZLE15_WEB_FONT_COPYRIGHT})

# The page's title is the window's caption.
file(READ ${PROJECT_SOURCE_DIR}/resources/texts.json texts)
string(JSON PUZZLE15_WINDOW_TITLE GET "${texts}" windowTitle)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/texts.json)
configure_file(${PROJECT_SOURCE_DIR}/web/index.html.in ${PROJECT_BINARY_DIR}/web/index.html @ONLY)

# The site, put together after every link of the program: the files (the
# page with emscripten's loader written into it), the service worker with
# the list of files and the release's own cache name (from their contents),
# and the compressed copies.
set(PUZZLE15_SITE_FILES
    ${PROJECT_BINARY_DIR}/web/index.html
    $<TARGET_FILE_DIR:puzzle15>/puzzle15.wasm
    ${PROJECT_BINARY_DIR}/web/serif.woff2
    ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest
    ${PROJECT_SOURCE_DIR}/resources/icon-32.png
    ${PROJECT_SOURCE_DIR}/web/icon-192.png
    ${PROJECT_SOURCE_DIR}/web/icon-512.png
)
set(PUZZLE15_SITE_NOTICES
    ${PROJECT_SOURCE_DIR}/LICENSE
    ${PROJECT_BINARY_DIR}/web/LiberationSerif-LICENSE.txt
)
find_program(PUZZLE15_BROTLI brotli REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(PUZZLE15_GZIP gzip REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_custom_target(web_site ALL
    COMMAND ${CMAKE_COMMAND}
            "-DSITE=${PUZZLE15_SITE_DIR}"
            "-DFILES=${PUZZLE15_SITE_FILES}"
            "-DNOTICES=${PUZZLE15_SITE_NOTICES}"
            "-DSERVICE_WORKER=${PROJECT_SOURCE_DIR}/web/sw.js.in"
            "-DBROTLI=${PUZZLE15_BROTLI}"
            "-DGZIP=${PUZZLE15_GZIP}"
            "-DINLINE=$<TARGET_FILE_DIR:puzzle15>/puzzle15.js"
            -P ${CMAKE_CURRENT_LIST_DIR}/web_site.cmake
    DEPENDS puzzle15 ${PROJECT_BINARY_DIR}/web/serif.woff2 ${PROJECT_BINARY_DIR}/web/index.html
            ${CMAKE_CURRENT_LIST_DIR}/web_site.cmake ${PROJECT_SOURCE_DIR}/web/sw.js.in
    COMMENT "Putting the site together in ${PUZZLE15_SITE_DIR}"
    VERBATIM)

# A handler's run-time error as the browser meets it: a program of its own for
# tests/web/tst_error_report.py, built by name only (scripts/web.sh --tests).
add_executable(report_error ${PROJECT_SOURCE_DIR}/tests/web/report_error.cpp)
target_link_libraries(report_error PRIVATE puzzle15_web puzzle15_warnings)
target_compile_options(report_error PRIVATE -Oz "SHELL:-s DISABLE_EXCEPTION_CATCHING=0")
target_link_options(report_error PRIVATE -Oz "SHELL:-s DISABLE_EXCEPTION_CATCHING=0" "SHELL:-s ENVIRONMENT=web")
set_target_properties(report_error PROPERTIES EXCLUDE_FROM_ALL TRUE)
