# The Gradle recipe of the unpacked release archive (examples/gradle-hello)
# built with Debian's Gradle, offline, its dependency taken from Debian's
# Maven repository: the application folder holds the exe, its settings file
# and lib/; the exe carries the build's version and runs its main class under
# Wine on the test runtime; signed with a throwaway certificate (PKI) it
# verifies, the password nowhere in the log; another build machine is
# refused, naming it.
# Usage: cmake -DROOT=<unpacked archive> -DWORK_DIR=... -DPKI=... -DRUNTIME=... -DWINE=... -P gradle_recipe.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/signing_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/build_tool_support.cmake)
find_program(gradle gradle REQUIRED)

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
zelt_expect_runs(${app} Hello.exe ${WINE} ${RUNTIME} hello.Main lib/commons-lang3-3.12.0.jar)
