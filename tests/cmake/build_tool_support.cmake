# What the tests of the release archive, the Maven plugin and the Gradle
# recipe share: the checks of the application folder they make, and its exe
# run under Wine on the test runtime.

# Runs the build tool's command after `folder` (ARGN) there, no input, and
# says how long it took; `out` gets what it printed, `code` its exit code.
function(zelt_timed_build folder out code)
    string(TIMESTAMP started "%s%f")
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${folder} INPUT_FILE /dev/null
        RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
    string(TIMESTAMP finished "%s%f")
    math(EXPR milliseconds "(${finished} - ${started}) / 1000")
    list(JOIN ARGN " " command)
    message(STATUS "${command}: ${milliseconds} ms")
    set(${out} "${log}" PARENT_SCOPE)
    set(${code} ${result} PARENT_SCOPE)
endfunction()

# Fails unless zelt-pack's listing of `exe` holds each of the facts after it.
function(zelt_expect_listed pack exe)
    execute_process(COMMAND ${pack} --list ${exe} RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE listing)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "zelt-pack --list ${exe}: ${listing}")
    endif()
    foreach(fact IN LISTS ARGN)
        string(FIND "${listing}" "${fact}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${exe}: its resources do not hold \"${fact}\":\n${listing}")
        endif()
    endforeach()
endfunction()

# Fails unless `folder` holds exactly the files `expected` (paths relative to it).
function(zelt_expect_files folder)
    file(GLOB_RECURSE found RELATIVE ${folder} ${folder}/*)
    list(FILTER found EXCLUDE REGEX "^(jre|runtime)/")
    list(SORT found)
    set(expected ${ARGN})
    list(SORT expected)
    if(NOT found STREQUAL expected)
        message(FATAL_ERROR "${folder} holds ${found}, not ${expected}")
    endif()
endfunction()

# Fails unless the signature of `exe` verifies against the root of `pki` and
# `exejar` finds its jar a zip that ends the file with the signature.
function(zelt_expect_signed exe pki exejar)
    zelt_signature_problem(${exe} ${pki}/root.crt problem)
    if(problem)
        message(FATAL_ERROR "${problem}")
    endif()
    execute_process(COMMAND ${exejar} check ${exe} --jar RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "zelt-exejar check --jar ${exe}:\n${output}")
    endif()
endfunction()

# Runs `exe` (a console exe) of `folder` with the arguments one and "two
# words" under `wine`, on the test runtime `runtime` copied beside it as jre
# (or, when `runtime` is "bundled", the jre the build put there), and fails unless the runtime started `main_class` from the jar appended to
# the exe, with the exe and then the files after `main_class` (paths relative
# to `folder`) as its class path.
function(zelt_expect_runs folder exe wine runtime main_class)
    if(NOT runtime STREQUAL "bundled")
        file(REMOVE_RECURSE ${folder}/jre)
        file(COPY ${runtime}/ DESTINATION ${folder}/jre)
    endif()
    get_filename_component(report ${folder}/../report.txt ABSOLUTE)
    file(REMOVE ${report})
    # The test runtime opens its report by a Windows path: Wine's drive Z: is /.
    string(REPLACE "/" "\\" windows_report "Z:${report}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ZELT_TESTJVM_REPORT=${windows_report} --unset=JAVA_HOME
            ${wine} ${exe} one "two words"
        WORKING_DIRECTORY ${folder} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(lines "")
    if(EXISTS ${report})
        file(READ ${report} lines)
    endif()
    get_filename_component(folder ${folder} ABSOLUTE)
    # Under the Wine prefix's drive C: a program sees its path there.
    set(drive "Z:${folder}")
    if(DEFINED ENV{WINEPREFIX})
        string(REGEX REPLACE "^Z:$ENV{WINEPREFIX}/drive_c/" "C:/" drive "${drive}")
    endif()
    string(REPLACE "/" "\\" windows_folder "${drive}")
    string(REPLACE "." "/" slashed ${main_class})
    set(class_path "${windows_folder}\\${exe};")
    foreach(entry IN LISTS ARGN)
        string(REPLACE "/" "\\" entry "${entry}")
        string(APPEND class_path "${windows_folder}\\${entry};")
    endforeach()
    set(missing "")
    foreach(expected IN ITEMS "archive.class=${slashed}" "archive.path=${windows_folder}\\${exe}"
            "option.0=-Djava.class.path=${class_path}" "arg.count=2")
        string(FIND "\n${lines}" "\n${expected}\n" at)
        if(at EQUAL -1)
            list(APPEND missing "${expected}")
        endif()
    endforeach()
    if(NOT result EQUAL 0 OR NOT output MATCHES "zelt.test.Report out" OR missing)
        message(FATAL_ERROR "${folder}/${exe} under Wine (exit code ${result}) did not run ${main_class}, "
            "missing ${missing}:\n${output}\n${lines}")
    endif()
endfunction()
