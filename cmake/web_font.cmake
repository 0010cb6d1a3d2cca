# The window's font for the page (run by cmake/web.cmake at build time):
#   cmake -DTEXTS=texts.json -DDESCRIPTION=description.txt -DFONT=F.ttf
#         -DOUTPUT=serif.woff2 -DPYFTSUBSET=pyftsubset -P web_font.cmake
# A WOFF2 subset of FONT that holds only the glyphs the window's texts use:
# every text of TEXTS but the window's title, which the browser shows in
# its own font, the description, the digits of the tiles and the counter,
# and the blank.

foreach(variable TEXTS DESCRIPTION FONT OUTPUT PYFTSUBSET)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "web_font.cmake: ${variable} is not set")
    endif()
endforeach()

# Every string in a JSON array or object, appended to the variable named out.
function(puzzle15_strings out json)
    set(found "${${out}}")
    string(JSON type TYPE "${json}")
    string(JSON length LENGTH "${json}")
    if(length GREATER 0)
        math(EXPR last "${length} - 1")
        foreach(i RANGE ${last})
            set(key ${i})
            if(type STREQUAL "OBJECT")
                string(JSON key MEMBER "${json}" ${i})
            endif()
            string(JSON item GET "${json}" ${key})
            string(JSON item_type TYPE "${json}" ${key})
            if(item_type STREQUAL "STRING")
                string(APPEND found "${item}")
            else()
                puzzle15_strings(found "${item}")
            endif()
        endforeach()
    endif()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(READ ${TEXTS} json)
string(JSON json REMOVE "${json}" windowTitle)
set(characters "0123456789 ")
puzzle15_strings(characters "${json}")
file(READ ${DESCRIPTION} description)
string(APPEND characters "${description}")
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(WRITE ${folder}/font-characters.txt "${characters}")

# Kerning and ligatures as the desktop draws them; hinting kept, for sharp
# text at 100 %.
execute_process(COMMAND ${PYFTSUBSET} ${FONT} --text-file=${folder}/font-characters.txt --flavor=woff2
                        --layout-features=kern,liga --output-file=${OUTPUT}
                COMMAND_ERROR_IS_FATAL ANY)
