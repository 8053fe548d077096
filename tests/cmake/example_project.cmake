# Configures and builds the example project (examples/hello) as an
# application would: Zelt added with add_subdirectory, both processors' exes
# made by one zelt_add_application call (the x86 one compiled only here),
# signed with a throwaway certificate, their jar included. Then signs the
# x64 launcher without a jar as scripts/sign does, for the scenarios.
# Usage: cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DTOOLCHAIN=... -DGENERATOR=... -P example_project.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/signing_support.cmake)

set(pki ${BINARY_DIR}-pki)
zelt_throwaway_pki(${pki})
file(READ ${pki}/password.txt password)
string(STRIP "${password}" password)

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR}
        --toolchain ${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
        -DHELLO_CERTIFICATE=${pki}/publisher.crt -DHELLO_KEY=${pki}/publisher-locked.key
        -DHELLO_PASSWORD_FILE=${pki}/password.txt
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the example project does not configure")
endif()
# The settings check runs again (see below).
file(REMOVE ${BINARY_DIR}/Hello.settings-checked)
# Two jobs, as every build on these machines; every command in the log, to
# show that none holds the password.
set(ENV{CMAKE_BUILD_PARALLEL_LEVEL} 2)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --verbose
    RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
message("${log}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the example project does not build")
endif()
# Built from source, its settings are checked as packing checks them, by the
# zelt-pack that the build made for this machine (tests/cmake/source_settings_check.cmake).
if(NOT log MATCHES "zelt-pack --check --strict [^\n]*Hello.ini" OR NOT EXISTS ${BINARY_DIR}/zelt-pack/tools/pack/zelt-pack)
    message(FATAL_ERROR "the example's settings were not checked")
endif()
file(READ ${BINARY_DIR}/CMakeCache.txt cache)
if("${log}${cache}" MATCHES "${password}")
    message(FATAL_ERROR "the key's password is in the build's log or its CMake cache")
endif()

set(output ${BINARY_DIR}/Hello)
foreach(file Hello.exe Hello64.exe Hello.ini Hello64.ini)
    if(NOT EXISTS ${output}/${file})
        message(FATAL_ERROR "the example project wrote no ${file}")
    endif()
endforeach()
foreach(exe Hello.exe Hello64.exe)
    zelt_signature_problem(${output}/${exe} ${pki}/root.crt problem)
    if(NOT problem)
        zelt_appended_jar_problem(${output}/${exe} hello.Main hello/Main.class "2 argument(s): one | two words" problem)
    endif()
    if(problem)
        message(FATAL_ERROR "${exe}: ${problem}")
    endif()
endforeach()

# Its installer, signed with the same certificate.
set(msi ${BINARY_DIR}/Hello-1.2.0.0.msi)
find_program(OSSLSIGNCODE osslsigncode REQUIRED)
execute_process(COMMAND ${OSSLSIGNCODE} verify -CAfile ${pki}/root.crt -in ${msi} RESULT_VARIABLE result
    OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the example's installer ${msi} is missing or does not verify:\n${said}")
endif()

# The same launcher without its jar, signed on its own.
set(ENV{ZELT_EXEJAR_BUILD_DIR} ${BINARY_DIR}/zelt-exejar)
set(ENV{HELLO_SIGNING_PASSWORD} "${password}")
set(plain ${BINARY_DIR}/signed-without-jar)
file(REMOVE_RECURSE ${plain})
file(MAKE_DIRECTORY ${plain})
get_filename_component(zelt_root ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
execute_process(COMMAND ${zelt_root}/scripts/sign --pkcs12 ${pki}/publisher.p12 --password-env HELLO_SIGNING_PASSWORD
        ${BINARY_DIR}/Hello_x64.launcher/Hello64.exe ${plain}/Hello64.exe
    RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "scripts/sign does not sign the example's launcher:\n${said}")
endif()
zelt_signature_problem(${plain}/Hello64.exe ${pki}/root.crt problem)
if(problem)
    message(FATAL_ERROR "${problem}")
endif()
file(COPY ${BINARY_DIR}/hello.jar DESTINATION ${plain})
