# zelt_add_application stops the configuration on bad input, naming the
# argument. Each case configures a tiny project (no compiler needed) and
# reads the error.
# Usage: cmake -DZELT_SOURCE_DIR=... -DWORK_DIR=... -P application_input.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/case_table.cmake)

set(icon ${ZELT_SOURCE_DIR}/examples/hello/hello.ico)
set(work ${WORK_DIR}/application_input)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/not_an_icon.ico "plain text")
file(WRITE ${work}/not_a_jar.jar "plain text")
file(WRITE ${work}/app.ini "[Java Runtime Environment]\nMain Class=app.Main\n")
configure_file(${ZELT_SOURCE_DIR}/tests/scenario/builtin_settings.ini ${work}/utf16.ini COPYONLY)
# Signing is checked for files only; the build signs (tests/cmake/signing.cmake).
foreach(file IN ITEMS cert.pem key.pem id.p12 pass.txt)
    file(WRITE ${work}/${file} "not read at configuration")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf app.jar --format=zip app.ini WORKING_DIRECTORY ${work})
file(WRITE ${work}/lib/dep.jar "copied at build time")
set(fixtures not_an_icon.ico not_a_jar.jar app.jar app.ini utf16.ini cert.pem key.pem id.p12 pass.txt lib)
# Would-be passwords in the calls below, which no error may repeat.
set(secret hunter2)

# Name|arguments of the call|what the error must say ("" for none)|options of
# the configuration.
set(cases
    "good|ICON ${icon} VERSION 1.2.3.4 INI app.ini BUILTIN_SETTINGS app.ini|"
    "missing icon|ICON missing.ico|ICON names no file: ${work}/case/missing.ico"
    "icon of another kind|ICON not_an_icon.ico|ICON is not an icon file (.ico): ${work}/case/not_an_icon.ico"
    "missing jar|JAR missing.jar|JAR names no file"
    "jar that is no zip|JAR not_a_jar.jar|JAR cannot be appended"
    "missing ini|INI missing.ini|INI names no file"
    "missing built-in settings|BUILTIN_SETTINGS missing.ini|BUILTIN_SETTINGS names no file"
    "three numbers|VERSION 1.2.3|"
    "five numbers|VERSION 1.2.3.4.5|VERSION is \"1.2.3.4.5\""
    "a Maven version|VERSION 1.0.0-SNAPSHOT|"
    "a word for the version|VERSION beta|VERSION is \"beta\""
    "a qualifier with a blank|VERSION \"1.2 beta\"|VERSION is \"1.2 beta\""
    "a number too large|VERSION 1.70000|VERSION is \"1.70000\""
    "files beside the exe|FILES app.jar lib/*.jar INSTALL_DESTINATION apps/App|"
    "a pattern that matches nothing|FILES lib/*.zip|FILES holds \"lib/*.zip\", which matches no file"
    "a missing file|FILES lib/missing.jar|FILES names no file: ${work}/case/lib/missing.jar"
    "a folder|FILES lib|FILES names the folder ${work}/case/lib: name its files (lib/*.jar)"
    "two files for one place|FILES app.jar ${work}/app.jar|FILES puts two files at app.jar in the output folder"
    "unknown processor|ARCHITECTURES arm64|ARCHITECTURES holds \"arm64\""
    "unknown execution level|EXECUTION_LEVEL admin|EXECUTION_LEVEL is \"admin\""
    "unknown argument|ICONS ${icon}|ICONS ${icon} is not an argument it knows"
    "UTF-16 built-in settings of one exe|BUILTIN_SETTINGS utf16.ini|"
    "UTF-16 built-in settings of a pair|ARCHITECTURES x86 x64 BUILTIN_SETTINGS utf16.ini|BUILTIN_SETTINGS is UTF-16"
    "signed with a certificate and key|SIGN CERTIFICATE cert.pem KEY key.pem PASSWORD_FILE pass.txt TIMESTAMP_URL http://ts.example.com DESCRIPTION_URL https://example.com|"
    "signed with a PKCS #12 file, both processors|ARCHITECTURES x86 x64 JAR app.jar SIGN PKCS12 id.p12 PASSWORD_ENV APP_SIGNING_PASSWORD|"
    "SIGN alone|SIGN|SIGN is given without a value"
    "a missing certificate|SIGN CERTIFICATE missing.pem KEY key.pem|SIGN CERTIFICATE names no file: ${work}/case/missing.pem"
    "a missing key|SIGN CERTIFICATE cert.pem KEY missing.pem|SIGN KEY names no file: ${work}/case/missing.pem"
    "a missing PKCS #12 file|SIGN PKCS12 missing.p12|SIGN PKCS12 names no file"
    "a missing password file|SIGN PKCS12 id.p12 PASSWORD_FILE missing.txt|SIGN PASSWORD_FILE names no file"
    "a certificate without its key|SIGN CERTIFICATE cert.pem|SIGN needs CERTIFICATE and KEY, or PKCS12"
    "both kinds of certificate|SIGN PKCS12 id.p12 CERTIFICATE cert.pem KEY key.pem|SIGN takes either PKCS12 or CERTIFICATE and KEY"
    "two passwords|SIGN PKCS12 id.p12 PASSWORD_FILE pass.txt PASSWORD_ENV X|SIGN takes either PASSWORD_FILE or PASSWORD_ENV"
    "a password in the call|SIGN PKCS12 id.p12 PASSWORD ${secret}|SIGN holds an argument it does not know"
    "a password for a variable name|SIGN PKCS12 id.p12 PASSWORD_ENV ${secret}!|SIGN PASSWORD_ENV must be the name of an environment variable"
    "a time-stamp server without http|SIGN PKCS12 id.p12 TIMESTAMP_URL ts.example.com|SIGN TIMESTAMP_URL is \"ts.example.com\""
    "a description address without http|SIGN PKCS12 id.p12 DESCRIPTION_URL example.com|SIGN DESCRIPTION_URL is \"example.com\""
    "no osslsigncode|SIGN PKCS12 id.p12|SIGN needs osslsigncode, which is not installed|-DZELT_OSSLSIGNCODE=/nonexistent/osslsigncode")

foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 arguments)
    list(LENGTH fields count)
    set(expected "")
    if(count GREATER 2)
        list(GET fields 2 expected)
    endif()
    set(options "")
    if(count GREATER 3)
        list(GET fields 3 options)
    endif()
    file(REMOVE_RECURSE ${work}/case ${work}/build)
    list(TRANSFORM fixtures PREPEND ${work}/ OUTPUT_VARIABLE fixture_files)
    file(COPY ${fixture_files} DESTINATION ${work}/case)
    if(NOT arguments MATCHES "ARCHITECTURES")
        string(APPEND arguments " ARCHITECTURES x64")
    endif()
    file(WRITE ${work}/case/CMakeLists.txt "cmake_minimum_required(VERSION 3.21)
project(Case LANGUAGES NONE)
include(${ZELT_SOURCE_DIR}/cmake/ZeltTargets.cmake)
zelt_add_application(App ${arguments})
")
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${work}/case -B ${work}/build ${options}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
    string(REGEX REPLACE "[ \t\r\n]+" " " error "${error}")
    if("${output}${error}" MATCHES "${secret}")
        zelt_case_failed("${name}: the configuration repeated a password: ${error}")
    endif()
    if(expected STREQUAL "")
        if(NOT result EQUAL 0)
            zelt_case_failed("${name}: the configuration failed: ${error}")
        endif()
    else()
        string(FIND "${error}" "zelt_add_application(App): ${expected}" at)
        if(result EQUAL 0 OR at EQUAL -1)
            zelt_case_failed("${name}: expected the error \"${expected}\", got (${result}): ${error}")
        endif()
    endif()
endforeach()
# Without ARCHITECTURES, a build that makes no Windows code makes the x64 exe
# alone, in a build of its own.
file(REMOVE_RECURSE ${work}/case ${work}/build)
file(WRITE ${work}/case/CMakeLists.txt "cmake_minimum_required(VERSION 3.21)
project(Case LANGUAGES NONE)
include(${ZELT_SOURCE_DIR}/cmake/ZeltTargets.cmake)
zelt_add_application(App)
")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${work}/case -B ${work}/build
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(NOT result EQUAL 0 OR NOT EXISTS ${work}/build/App_x64.application.cmake OR EXISTS ${work}/build/App_x86.application.cmake)
    zelt_case_failed("no ARCHITECTURES: expected the x64 exe alone, got (${result}): ${error}")
endif()

zelt_cases_done("case(s) failed")
message(STATUS "every bad argument was named")
