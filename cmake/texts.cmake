# The window's fixed texts as C++ data, written at configure time from
# resources/texts.json and resources/description.txt into texts.cpp of the
# build folder, which the form's library compiles (app/texts.h declares what
# it holds). Each member of the JSON object becomes a constant of its name:
# a string a const char *, an array of strings a std::vector of them, an
# array of such arrays a vector of vectors. The description is kept byte for
# byte, CR LF included, as a byte array: no toolkit reads a resource for it.
set(PUZZLE15_TEXTS_JSON ${PROJECT_SOURCE_DIR}/resources/texts.json)
set(PUZZLE15_DESCRIPTION ${PROJECT_SOURCE_DIR}/resources/description.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PUZZLE15_TEXTS_JSON} ${PUZZLE15_DESCRIPTION})

function(puzzle15_c_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# The C++ form of one JSON value: a string, or an array nested at most twice.
function(puzzle15_cpp_value out json)
    string(JSON type TYPE "${json}")
    if(type STREQUAL "STRING")
        puzzle15_c_string(text "${json}")
        set(${out} "${text}" PARENT_SCOPE)
        return()
    endif()
    string(JSON length LENGTH "${json}")
    set(items "")
    if(length GREATER 0)
        math(EXPR last "${length} - 1")
        foreach(i RANGE ${last})
            string(JSON item GET "${json}" ${i})
            string(JSON item_type TYPE "${json}" ${i})
            if(item_type STREQUAL "STRING")
                puzzle15_c_string(item "${item}")
            else()
                puzzle15_cpp_value(item "${item}")
            endif()
            list(APPEND items "${item}")
        endforeach()
    endif()
    list(JOIN items ", " items)
    set(${out} "{ ${items} }" PARENT_SCOPE)
endfunction()

file(READ ${PUZZLE15_TEXTS_JSON} json)
string(JSON members LENGTH "${json}")
math(EXPR last "${members} - 1")
set(definitions "")
foreach(i RANGE ${last})
    string(JSON key MEMBER "${json}" ${i})
    string(JSON type TYPE "${json}" "${key}")
    string(JSON value GET "${json}" "${key}")
    if(type STREQUAL "STRING")
        puzzle15_c_string(text "${value}")
        string(APPEND definitions "const char *const ${key} = ${text};\n")
    else()
        puzzle15_cpp_value(text "${value}")
        string(JSON first_type ERROR_VARIABLE no_first TYPE "${value}" 0)
        if(first_type STREQUAL "ARRAY")
            string(APPEND definitions "const std::vector<std::vector<std::string>> ${key} = ${text};\n")
        else()
            string(APPEND definitions "const std::vector<std::string> ${key} = ${text};\n")
        endif()
    endif()
endforeach()

file(READ ${PUZZLE15_DESCRIPTION} bytes HEX)
string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${bytes}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/texts.cpp CONTENT [[
// Made by cmake/texts.cmake from resources/texts.json and description.txt.
#include "app/texts.h"

namespace texts {

@definitions@
const char description[] = { @bytes@ '\0' };

} // namespace texts
]] @ONLY)
