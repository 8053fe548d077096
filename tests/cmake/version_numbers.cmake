# VERSION takes one to four numbers, each at most 65535; the version record
# holds four, the missing ones zeros.
# Usage: cmake -DZELT_SOURCE_DIR=... -P version_numbers.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/case_table.cmake)
include(${ZELT_SOURCE_DIR}/cmake/ZeltVersion.cmake)

# given|four numbers ("" when refused)
set(cases
    "7|7.0.0.0"
    "1.2|1.2.0.0"
    "1.2.3|1.2.3.0"
    "1.2.3.4|1.2.3.4"
    "0|0.0.0.0"
    "65535.65535.65535.65535|65535.65535.65535.65535"
    "01.002.0|1.2.0.0"
    "000065535|65535.0.0.0"
    "65536|"
    "1.99999999999999999999|"
    "1.2.3.4.5|"
    "1..2|"
    ".1|"
    "1.|"
    "1.2-beta|"
    "v1|"
    " 1.2|"
    "|")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 given)
    list(LENGTH fields count)
    set(expected "")
    if(count GREATER 1)
        list(GET fields 1 expected)
    endif()
    zelt_four_part_version("${given}" four error)
    if(NOT four STREQUAL expected OR (expected STREQUAL "") STREQUAL (error STREQUAL ""))
        zelt_case_failed("\"${given}\": expected \"${expected}\", got \"${four}\" (${error})")
    endif()
endforeach()
zelt_cases_done("case(s) failed")
