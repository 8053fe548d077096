# The Gradle recipe of the unpacked release archive (examples/gradle-hello)
# built with Debian's Gradle, offline, its dependency taken from Debian's
# Maven repository: the application folder holds the exe, its settings file
# and lib/; the exe carries the build's version and runs its main class under
# Wine on the test runtime; the MSI of the folder holds what the recipe
# names; signed with a throwaway certificate (PKI) the exe and the MSI
# verify, the password nowhere in the log; another build machine is
# refused, naming it.
# Usage: cmake -DROOT=<unpacked archive> -DWORK_DIR=... -DPKI=... -DRUNTIME=... -DWINE=... -P gradle_recipe.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/signing_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/build_tool_support.cmake)
find_program(gradle gradle REQUIRED)
find_program(msiinfo msiinfo REQUIRED)
find_program(osslsigncode osslsigncode REQUIRED)

set(pack ${ROOT}/tools/linux-x86_64/zelt-pack)
set(hello ${WORK_DIR}/hello)
set(app ${hello}/build/Hello)
file(REMOVE_RECURSE ${hello})
file(COPY ${ROOT}/examples/gradle-hello/ DESTINATION ${hello})
# The sample's repository is Maven Central; here Debian's copy of its one
# dependency stands in (a flat folder: Debian's Gradle prints a stack trace
# for each configuration resolved from a Maven repository on disk).
file(WRITE ${WORK_DIR}/offline.gradle "allprojects {\n    afterEvaluate { project ->\n"
    "        project.repositories.clear()\n"
    "        project.repositories.flatDir { dirs '/usr/share/maven-repo/org/apache/commons/commons-lang3/3.12.0' }\n"
    "    }\n}\n")

# Runs Gradle on the sample; `out` gets what it printed, `code` its exit code.
# Its home in WORK_DIR: nothing is written to ~/.gradle.
function(run_gradle out code)
    zelt_timed_build(${hello} log result ${CMAKE_COMMAND} -E env GRADLE_USER_HOME=${WORK_DIR}/gradle-home
        ${gradle} --offline --no-daemon -q -I ${WORK_DIR}/offline.gradle -PzeltHome=${ROOT} ${ARGN} build)
    set(${out} "${log}" PARENT_SCOPE)
    set(${code} ${result} PARENT_SCOPE)
endfunction()

run_gradle(log code)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "examples/gradle-hello does not build:\n${log}")
endif()
zelt_expect_files(${app} Hello.exe Hello.ini lib/commons-lang3-3.12.0.jar)
zelt_expect_listed(${pack} ${app}/Hello.exe "file version 1.2.0.0" "version ProductVersion: 1.2.0-SNAPSHOT"
    "version ProductName: Hello" "version OriginalFilename: Hello.exe" "download address: https://adoptium.net/")
zelt_expect_runs(${app} Hello.exe ${WINE} ${RUNTIME} hello.Main lib/commons-lang3-3.12.0.jar)
set(msi ${hello}/build/Hello-1.2.0.msi)
execute_process(COMMAND ${msiinfo} export ${msi} Property RESULT_VARIABLE result OUTPUT_VARIABLE rows ERROR_VARIABLE rows)
foreach(row IN ITEMS "ProductName\tHello" "Manufacturer\tExample Company" "ProductVersion\t1.2.0"
        "UpgradeCode\t{0E0C9D1A-5B4F-4C1E-9E37-2D6A8B1F4C70}")
    string(FIND "\n${rows}\n" "\n${row}\n" at)
    if(NOT result EQUAL 0 OR at EQUAL -1)
        message(FATAL_ERROR "${msi}: its Property table has no row \"${row}\":\n${rows}")
    endif()
endforeach()

# Another build machine is refused before anything is packed, naming it.
file(REMOVE_RECURSE ${hello}/build)
run_gradle(log code -Dos.arch=aarch64)
if(code EQUAL 0 OR NOT log MATCHES "not for Linux aarch64: build on one of those" OR EXISTS ${app}/Hello.exe)
    message(FATAL_ERROR "gradle on an aarch64 machine was not refused at once (exit code ${code}):\n${log}")
endif()

# Signed, the key's password in the environment.
file(STRINGS ${PKI}/password.txt password LIMIT_COUNT 1)
set(ENV{ZELT_TEST_SIGNING_PASSWORD} "${password}")
run_gradle(log code -PzeltCertificate=${PKI}/publisher.crt -PzeltKey=${PKI}/publisher-locked.key
    -PzeltPasswordEnv=ZELT_TEST_SIGNING_PASSWORD)
string(FIND "${log}" "${password}" shown)
if(NOT code EQUAL 0 OR NOT shown EQUAL -1)
    message(FATAL_ERROR "the sample does not build signed, or shows the password (at ${shown}):\n${log}")
endif()
zelt_expect_signed(${app}/Hello.exe ${PKI} ${ROOT}/tools/linux-x86_64/zelt-exejar)
execute_process(COMMAND ${osslsigncode} verify -CAfile ${PKI}/root.crt -in ${msi} RESULT_VARIABLE result
    OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the signed ${msi} does not verify:\n${said}")
endif()
zelt_expect_runs(${app} Hello.exe ${WINE} ${RUNTIME} hello.Main lib/commons-lang3-3.12.0.jar)
