# Signing an exe, with and without a jar appended, as scripts/sign and the
# build's signing step (cmake/ZeltSignStep.cmake) do it, against a throwaway
# certificate made for this run: what is signed verifies and its jar still
# reads as a zip, natively; bad input is a clear error and leaves nothing.
# Usage: cmake -DZELT_SOURCE_DIR=... -DWORK_DIR=... -DLAUNCHER=zelt64.exe -P signing.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/case_table.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/signing_support.cmake)

set(work ${WORK_DIR}/signing)
set(pki ${work}/pki)
file(REMOVE_RECURSE ${work})
zelt_throwaway_pki(${pki})
find_program(OSSLSIGNCODE osslsigncode REQUIRED)
find_program(JAVAC javac REQUIRED)
find_program(JAR jar REQUIRED)

set(ENV{ZELT_EXEJAR_BUILD_DIR} ${work}/exejar)
file(READ ${pki}/password.txt password)
string(STRIP "${password}" password)
set(ENV{ZELT_TEST_SIGNING_PASSWORD} "${password}")
unset(ENV{ZELT_TEST_UNSET_PASSWORD})

# A jar whose class says it ran.
file(WRITE ${work}/jar/signing/Greeting.java "package signing;
public class Greeting {
    public static void main(String[] args) {
        System.out.println(\"greeting from the appended jar: \" + String.join(\" \", args));
    }
}
")
execute_process(COMMAND ${JAVAC} --release 8 -nowarn -d ${work}/jar/classes ${work}/jar/signing/Greeting.java
    RESULT_VARIABLE javac_result)
execute_process(COMMAND ${JAR} cf ${work}/greeting.jar -C ${work}/jar/classes . RESULT_VARIABLE jar_result)
if(NOT javac_result EQUAL 0 OR NOT jar_result EQUAL 0)
    message(FATAL_ERROR "cannot make the test jar")
endif()
# Padded after its end record, as some build tools and signing services
# leave a jar; and with an archive comment, where the signature must go.
file(COPY_FILE ${work}/greeting.jar ${work}/padded.jar)
file(APPEND ${work}/padded.jar "bytes after the end record")
execute_process(COMMAND sh -c "head -c -2 greeting.jar >commented.jar && printf '\\003\\000abc' >>commented.jar"
    WORKING_DIRECTORY ${work} RESULT_VARIABLE comment_result)
if(NOT comment_result EQUAL 0)
    message(FATAL_ERROR "cannot make the commented test jar")
endif()

# An outside signer: osslsigncode with a description whose length follows
# PATTERN, one number a call, so that the signature's size changes.
file(WRITE ${work}/signer.sh "#!/bin/sh
calls=$(($(cat \"$SIGNER_CALLS\" 2>/dev/null || echo 0) + 1))
echo $calls >\"$SIGNER_CALLS\"
length=$(echo \"$SIGNER_PATTERN\" | cut -d' ' -f$calls)
exec ${OSSLSIGNCODE} sign -certs ${pki}/publisher.crt -key ${pki}/publisher.key -h sha256 \\
    -n \"$(printf \"%$\{length:-1}s\" | tr ' ' x)\" -in \"$1\" -out \"$2\" >/dev/null
")
file(CHMOD ${work}/signer.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# Runs scripts/sign on `exe` and `jar` (a file of the work folder, or "")
# with `options` (one text), into App.exe of a fresh folder named after the
# case; sets `result`, `output` and `signed`, that file.
macro(sign name exe jar options)
    string(MAKE_C_IDENTIFIER "${name}" folder)
    set(folder ${work}/cases/${folder})
    set(signed ${folder}/App.exe)
    file(MAKE_DIRECTORY ${folder})
    file(REMOVE ${work}/signer-calls)
    separate_arguments(arguments UNIX_COMMAND "${options}")
    if(NOT "${jar}" STREQUAL "")
        list(APPEND arguments ${exe} ${work}/${jar})
    else()
        list(APPEND arguments ${exe})
    endif()
    execute_process(COMMAND ${ZELT_SOURCE_DIR}/scripts/sign ${arguments} ${signed}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(output MATCHES "${password}")
        zelt_case_failed("${name}: the password reached the output:\n${output}")
    endif()
endmacro()

# name|jar ("" for none)|scripts/sign options
set(good_cases
    "a certificate and key, with a jar|greeting.jar|--certificate ${pki}/publisher.crt --key ${pki}/publisher.key --description Greeting --url https://example.com/greeting"
    "an encrypted key, its password in a file, with a jar|greeting.jar|--certificate ${pki}/publisher.crt --key ${pki}/publisher-locked.key --password-file ${pki}/password.txt"
    "a PKCS #12 file, its password in the environment, without a jar||--pkcs12 ${pki}/publisher.p12 --password-env ZELT_TEST_SIGNING_PASSWORD"
    "an ECDSA key, with a jar|greeting.jar|--certificate ${pki}/ecdsa.crt --key ${pki}/ecdsa.key"
    "a jar padded after its end record|padded.jar|--certificate ${pki}/publisher.crt --key ${pki}/publisher.key"
    "an outside signer whose signature changes size, with a jar|greeting.jar|--signer ${work}/signer.sh")
set(ENV{SIGNER_CALLS} ${work}/signer-calls)
set(ENV{SIGNER_PATTERN} "1 17 1 17 17")
foreach(case IN LISTS good_cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 jar)
    list(GET fields 2 options)
    sign("${name}" ${LAUNCHER} "${jar}" "${options}")
    if(NOT result EQUAL 0)
        zelt_case_failed("${name}: not signed (${result}):\n${output}")
        continue()
    endif()
    zelt_signature_problem(${signed} ${pki}/root.crt problem)
    if(jar AND NOT problem)
        zelt_appended_jar_problem(${signed} signing.Greeting signing/Greeting.class
            "greeting from the appended jar: one two words" problem)
    endif()
    if(problem)
        zelt_case_failed("${name}: ${problem}")
    endif()
endforeach()
file(READ ${work}/signer-calls calls)
if(NOT calls MATCHES "^5")
    zelt_case_failed("the outside signer was called ${calls} times, not 5 (a measure, three sizes that missed, one that held)")
endif()

# Each bad input: its error, and nothing written, not even a part of a file.
# name|exe|jar|what the error must say|scripts/sign options
set(signed_already ${work}/cases/an_ECDSA_key__with_a_jar/App.exe)
set(bad_cases
    "a wrong password for the key|${LAUNCHER}||Wrong password|--certificate ${pki}/publisher.crt --key ${pki}/publisher-locked.key --password-file ${pki}/wrong-password.txt"
    "a wrong password for the PKCS #12 file|${LAUNCHER}|greeting.jar|Wrong password|--pkcs12 ${pki}/publisher.p12 --password-file ${pki}/wrong-password.txt"
    "an encrypted key without its password|${LAUNCHER}|greeting.jar|(no password was given for it)|--certificate ${pki}/publisher.crt --key ${pki}/publisher-locked.key"
    "a password variable that is not set|${LAUNCHER}||the environment variable ZELT_TEST_UNSET_PASSWORD that holds the key's password is not set|--pkcs12 ${pki}/publisher.p12 --password-env ZELT_TEST_UNSET_PASSWORD"
    "a certificate without the code-signing usage|${LAUNCHER}|greeting.jar|the certificate \"Zelt Test Publisher\" is not for code signing|--certificate ${pki}/server.crt --key ${pki}/publisher.key"
    "a key that does not match the certificate|${LAUNCHER}|greeting.jar|consistency of a private key|--certificate ${pki}/publisher.crt --key ${pki}/other.key"
    "a missing key|${LAUNCHER}||KEY names no file: ${pki}/missing.key|--certificate ${pki}/publisher.crt --key ${pki}/missing.key"
    "a missing exe|${work}/missing.exe||${work}/missing.exe: no such file|--certificate ${pki}/publisher.crt --key ${pki}/publisher.key"
    "a jar with an archive comment|${LAUNCHER}|commented.jar|it has a zip archive comment|--certificate ${pki}/publisher.crt --key ${pki}/publisher.key"
    "a jar appended to a signed exe|${signed_already}|greeting.jar|the executable is signed already|--certificate ${pki}/publisher.crt --key ${pki}/publisher.key"
    "an outside signer that fails|${LAUNCHER}||the signer /bin/false wrote no signed file (exit code 1)|--signer /bin/false"
    "an outside signer whose signature never settles|${LAUNCHER}|greeting.jar|the size of its signature kept changing|--signer ${work}/signer.sh")
set(ENV{SIGNER_PATTERN} "1 9 17 25 33 41 49 57 65 73 81")
foreach(case IN LISTS bad_cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 exe)
    list(GET fields 2 jar)
    list(GET fields 3 expected)
    list(GET fields 4 options)
    sign("${name}" ${exe} "${jar}" "${options}")
    string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
    string(FIND "${flat}" "${expected}" at)
    if(result EQUAL 0 OR at EQUAL -1)
        zelt_case_failed("${name}: expected the error \"${expected}\", got (${result}):\n${output}")
    endif()
    file(GLOB left ${folder}/* ${folder}/.*)
    if(left)
        zelt_case_failed("${name}: files were left behind: ${left}")
    endif()
endforeach()

zelt_cases_done("signing check(s) failed")
message(STATUS "every signed exe verified, its jar read; every bad input was named and left nothing")
