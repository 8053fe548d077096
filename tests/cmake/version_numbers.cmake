# VERSION takes one to four numbers, each at most 65535, and a qualifier
# after them as Maven and Gradle write one; the version record holds four
# numbers, the missing ones zeros.
# Usage: cmake -DZELT_SOURCE_DIR=... -P version_numbers.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/case_table.cmake)
include(${ZELT_SOURCE_DIR}/cmake/ZeltVersion.cmake)

# given|four numbers ("" when refused)|what the refusal says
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
    "1.0.0-SNAPSHOT|1.0.0.0"
    "2.1-beta3|2.1.0.0"
    "1.2-beta|1.2.0.0"
    "4.3.2.RELEASE|4.3.2.0"
    "1.0.0+build.5|1.0.0.0"
    "3.0.0.1-rc1|3.0.0.1"
    "1.2.3beta|1.2.3.0"
    "7_1|7.0.0.0"
    "1.2.3.4.5-SNAPSHOT||one to four numbers"
    "65536-SNAPSHOT||above 65535"
    "1.2 beta||of letters, digits"
    "1.2-beta/3||of letters, digits"
    "1.2.||one to four numbers"
    "v1||does not begin with a number"
    "SNAPSHOT||does not begin with a number"
    "-1||does not begin with a number"
    " 1.2||does not begin with a number"
    "||does not begin with a number")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 given)
    list(LENGTH fields count)
    set(expected "")
    set(said "")
    if(count GREATER 1)
        list(GET fields 1 expected)
    endif()
    if(count GREATER 2)
        list(GET fields 2 said)
    endif()
    zelt_four_part_version("${given}" four error)
    string(FIND "${error}" "${said}" at)
    if(NOT four STREQUAL expected OR (expected STREQUAL "") STREQUAL (error STREQUAL "") OR at EQUAL -1)
        zelt_case_failed("\"${given}\": expected \"${expected}\" (${said}), got \"${four}\" (${error})")
    endif()
endforeach()
zelt_cases_done("case(s) failed")
