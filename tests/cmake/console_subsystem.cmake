# The console twins and a zelt_add_application(... CONSOLE) exe are console
# programs, the launchers GUI programs: the Subsystem of each PE header.
# Usage: cmake "-DEXECUTABLES=path=subsystem;..." -P console_subsystem.cmake
# (subsystem 2: Windows GUI, 3: Windows console)
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/case_table.cmake)

# The little-endian number of `length` bytes at `offset` of `file`.
function(read_number file offset length out)
    file(READ "${file}" hex OFFSET ${offset} LIMIT ${length} HEX)
    set(value 0)
    string(LENGTH "${hex}" digits)
    while(digits GREATER 0)
        math(EXPR digits "${digits} - 2")
        string(SUBSTRING "${hex}" ${digits} 2 byte)
        math(EXPR value "${value} * 256 + 0x${byte}")
    endwhile()
    set(${out} ${value} PARENT_SCOPE)
endfunction()

foreach(entry IN LISTS EXECUTABLES)
    string(REGEX MATCH "^(.*)=([0-9]+)$" matched "${entry}")
    set(file "${CMAKE_MATCH_1}")
    set(expected "${CMAKE_MATCH_2}")
    if(NOT EXISTS "${file}")
        zelt_case_failed("${file} is missing")
        continue()
    endif()
    read_number("${file}" 60 4 header)
    # The optional header's Subsystem: 4 (signature) + 20 (file header) + 68.
    math(EXPR at "${header} + 92")
    read_number("${file}" ${at} 2 subsystem)
    if(NOT subsystem EQUAL expected)
        zelt_case_failed("${file}: subsystem ${subsystem}, not ${expected}")
    endif()
endforeach()
zelt_cases_done("executable(s) of the wrong subsystem")
