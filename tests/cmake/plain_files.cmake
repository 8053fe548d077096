# What is plain shows in the tree: a plain file of src/ lies in a folder
# plain/ of its layer (src/config/plain/, src/jvm/command/plain/). Such a
# file includes no Windows header (only the standard library's, zlib's and
# the resource numbers) and no header outside a plain folder, so that it
# builds natively; the plain core (zelt_plain) is made of those files alone,
# and every one of them is in it. The tools, the fuzz targets and the plain
# core's tests, all built natively, name only plain headers of src/.
# Usage: cmake -DROOT=source-tree -DPLAIN_SOURCES=a.cpp|b.cpp
#        [-DSHELL_SOURCES=c.cpp|d.cpp] -P plain_files.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/case_table.cmake)

get_filename_component(root "${ROOT}" ABSOLUTE)
set(layers "core|instance|jvm|jre|splash|report|config|win|base")
# The C headers that a plain file may include besides the C++ library's
# (which have no extension): those of the standard, and zlib's.
set(plain_c_headers stdarg.h stddef.h stdint.h stdio.h zlib.h)

# `path` relative to the source tree.
function(_plain_relative path out)
    get_filename_component(path "${path}" ABSOLUTE BASE_DIR "${root}")
    file(RELATIVE_PATH path "${root}" "${path}")
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

# The sources of a target, relative to the source tree.
function(_plain_sources joined out)
    string(REPLACE "|" ";" sources "${joined}")
    set(relative "")
    foreach(source IN LISTS sources)
        _plain_relative("${source}" source)
        list(APPEND relative "${source}")
    endforeach()
    set(${out} "${relative}" PARENT_SCOPE)
endfunction()

# Each `#include "..."` of `file` that names a header of src/ names a plain one.
function(_plain_names_plain_headers file shown)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
        if(header MATCHES "^(${layers})/" AND NOT header MATCHES "/plain/[^/]+$")
            zelt_case_failed("${shown}: includes \"${header}\", which is not plain")
        endif()
    endforeach()
endfunction()

# A plain file of src/: its system headers are no Windows ones, its own
# headers plain ones that exist.
function(_plain_includes_plain file shown)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(line MATCHES "<([^>]*)>")
            set(header "${CMAKE_MATCH_1}")
            if(header MATCHES "[./]" AND NOT header IN_LIST plain_c_headers)
                zelt_case_failed("${shown}: includes <${header}>, which is not the standard library's")
            endif()
        elseif(line MATCHES "\"([^\"]*)\"")
            set(header "${CMAKE_MATCH_1}")
            if(header STREQUAL "resource_ids.h")
                continue()  # res/: the plain definitions of the resource numbers
            endif()
            if(NOT header MATCHES "^(${layers})/(.+/)?plain/[^/]+$")
                zelt_case_failed("${shown}: includes \"${header}\", which is not plain")
            elseif(NOT EXISTS "${root}/src/${header}")
                zelt_case_failed("${shown}: includes \"${header}\", which is no file of src/")
            endif()
        endif()
    endforeach()
endfunction()

_plain_sources("${PLAIN_SOURCES}" plain_sources)
_plain_sources("${SHELL_SOURCES}" shell_sources)
if(NOT plain_sources)
    message(FATAL_ERROR "no sources of the plain core given (PLAIN_SOURCES)")
endif()

foreach(source IN LISTS plain_sources)
    if(NOT source MATCHES "^src/(.+/)?plain/[^/]+$")
        zelt_case_failed("${source}: in the plain core, outside a plain folder")
    endif()
endforeach()
foreach(source IN LISTS shell_sources)
    if(source MATCHES "/plain/")
        zelt_case_failed("${source}: in a plain folder, built into the Windows shell")
    endif()
endforeach()

file(GLOB_RECURSE src_files LIST_DIRECTORIES false "${root}/src/*")
set(plain_files 0)
foreach(file IN LISTS src_files)
    _plain_relative("${file}" shown)
    if(NOT shown MATCHES "/plain/[^/]+\\.(h|cpp)$")
        continue()
    endif()
    math(EXPR plain_files "${plain_files} + 1")
    _plain_includes_plain("${file}" "${shown}")
    if(shown MATCHES "\\.cpp$" AND NOT shown IN_LIST plain_sources)
        zelt_case_failed("${shown}: in a plain folder, not in the plain core")
    endif()
endforeach()
_plain_includes_plain("${root}/res/resource_ids.h" "res/resource_ids.h")

file(GLOB_RECURSE native_files LIST_DIRECTORIES false
    "${root}/tools/*.h" "${root}/tools/*.cpp" "${root}/tests/fuzz/*.h" "${root}/tests/fuzz/*.cpp"
    "${root}/tests/unit/*.h" "${root}/tests/unit/*.cpp")
foreach(file IN LISTS native_files)
    _plain_relative("${file}" shown)
    if(shown MATCHES "^tests/unit/" AND NOT shown MATCHES "/plain/|^tests/unit/tools/")
        continue()  # the Windows shell's tests
    endif()
    _plain_names_plain_headers("${file}" "${shown}")
endforeach()

zelt_cases_done("file(s) that break the rule of plain files")
message(STATUS "${plain_files} plain files of src/ in plain folders, none including what is not plain")
