# zelt_add_application stops the configuration on bad input, naming the
# argument. Each case configures a tiny project (no compiler needed) and
# reads the error.
# Usage: cmake -DZELT_SOURCE_DIR=... -DWORK_DIR=... -P application_input.cmake
cmake_minimum_required(VERSION 3.21)

set(icon ${ZELT_SOURCE_DIR}/examples/hello/hello.ico)
set(work ${WORK_DIR}/application_input)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/not_an_icon.ico "plain text")
file(WRITE ${work}/not_a_jar.jar "plain text")
file(WRITE ${work}/app.ini "[Java Runtime Environment]\nMain Class=app.Main\n")
configure_file(${ZELT_SOURCE_DIR}/tests/scenario/builtin_settings.ini ${work}/utf16.ini COPYONLY)

# Name|arguments of the call|what the error must say ("" for none).
set(cases
    "good|ICON ${icon} VERSION 1.2.3.4 INI app.ini BUILTIN_SETTINGS app.ini|"
    "missing icon|ICON missing.ico|ICON names no file: ${work}/case/missing.ico"
    "icon of another kind|ICON not_an_icon.ico|ICON is not an icon file (.ico): ${work}/case/not_an_icon.ico"
    "missing jar|JAR missing.jar|JAR names no file"
    "jar that is no zip|JAR not_a_jar.jar|JAR cannot be appended"
    "missing ini|INI missing.ini|INI names no file"
    "missing built-in settings|BUILTIN_SETTINGS missing.ini|BUILTIN_SETTINGS names no file"
    "three numbers|VERSION 1.2.3|VERSION is \"1.2.3\""
    "a word in the version|VERSION 1.2.3.beta|VERSION is \"1.2.3.beta\""
    "a number too large|VERSION 1.70000.0.0|VERSION is \"1.70000.0.0\""
    "unknown processor|ARCHITECTURES arm64|ARCHITECTURES holds \"arm64\""
    "unknown execution level|EXECUTION_LEVEL admin|EXECUTION_LEVEL is \"admin\""
    "unknown argument|ICONS ${icon}|ICONS ${icon} is not an argument it knows"
    "UTF-16 built-in settings of one exe|BUILTIN_SETTINGS utf16.ini|"
    "UTF-16 built-in settings of a pair|ARCHITECTURES x86 x64 BUILTIN_SETTINGS utf16.ini|BUILTIN_SETTINGS is UTF-16")

set(failures 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 arguments)
    list(LENGTH fields count)
    set(expected "")
    if(count GREATER 2)
        list(GET fields 2 expected)
    endif()
    file(REMOVE_RECURSE ${work}/case ${work}/build)
    file(COPY ${work}/not_an_icon.ico ${work}/not_a_jar.jar ${work}/app.ini ${work}/utf16.ini DESTINATION ${work}/case)
    if(NOT arguments MATCHES "ARCHITECTURES")
        string(APPEND arguments " ARCHITECTURES x64")
    endif()
    file(WRITE ${work}/case/CMakeLists.txt "cmake_minimum_required(VERSION 3.21)
project(Case LANGUAGES NONE)
include(${ZELT_SOURCE_DIR}/cmake/ZeltTargets.cmake)
zelt_add_application(App ${arguments})
")
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${work}/case -B ${work}/build
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
    string(REGEX REPLACE "[ \t\r\n]+" " " error "${error}")
    if(expected STREQUAL "")
        if(NOT result EQUAL 0)
            message(SEND_ERROR "${name}: the configuration failed: ${error}")
            math(EXPR failures "${failures} + 1")
        endif()
    else()
        string(FIND "${error}" "zelt_add_application(App): ${expected}" at)
        if(result EQUAL 0 OR at EQUAL -1)
            message(SEND_ERROR "${name}: expected the error \"${expected}\", got (${result}): ${error}")
            math(EXPR failures "${failures} + 1")
        endif()
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} case(s) failed")
endif()
message(STATUS "every bad argument was named")
