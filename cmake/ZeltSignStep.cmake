# The signing step of one executable (zelt_sign_executable, scripts/sign):
#
#   cmake [-DSETTINGS=file] -DINPUT=unsigned.exe -DOUTPUT=signed.exe -P ZeltSignStep.cmake
#
# SETTINGS (or -D on the command line) sets: CERTIFICATE and KEY, or PKCS12,
# for osslsigncode (OSSLSIGNCODE, found on the PATH when not given), or
# SIGNER, an outside program run as `SIGNER <unsigned file> <signed file>`;
# PASSWORD_FILE or PASSWORD_ENV; TIMESTAMP_URL; DESCRIPTION_URL; DESCRIPTION;
# APPENDED_JAR; EXEJAR, the zelt-exejar program; WORK, a folder of its own
# for the intermediate files (default: OUTPUT.signing). With MSI, INPUT is a
# Windows Installer package: signed as it is (an MSI has no PE layout for
# zelt-exejar to prepare or check), with the extended signature that Windows
# checks, and read back.
#
# With APPENDED_JAR the zip at the end of INPUT must stay a zip once signed:
# strict readers (Java 8's among them) want its end record and comment to
# end the file, and the signature's certificate table comes after the jar.
# So the end record's comment length is set to cover exactly the bytes that
# signing adds. Their number is known only by signing: the step signs once
# to measure, sets the comment length, signs again and compares; a
# signature whose size varies (a time stamp, an ECDSA key) is signed again
# until it matches. Whatever fails, OUTPUT is removed first and written only
# at the very end, whole, so no unsigned or half-signed file is left.
cmake_minimum_required(VERSION 3.21)

if(SETTINGS)
    include("${SETTINGS}")
endif()
get_filename_component(shown "${OUTPUT}" NAME)
if(NOT WORK)
    set(WORK "${OUTPUT}.signing")
endif()
if(NOT DEFINED SETSID)
    find_program(SETSID setsid)
endif()
if(NOT OSSLSIGNCODE AND NOT SIGNER)
    find_program(OSSLSIGNCODE osslsigncode)
endif()
# Signings after the measuring one before the step gives up.
set(attempts 8)

# The reason goes out as it is written (a fatal error's text is wrapped),
# then the error that stops the build.
function(_zelt_sign_fail)
    set(text "")
    math(EXPR last "${ARGC} - 1")
    foreach(index RANGE ${last})
        string(APPEND text "${ARGV${index}}")
    endforeach()
    file(REMOVE_RECURSE "${WORK}")
    message(NOTICE "Signing ${shown}: ${text}")
    message(FATAL_ERROR "${shown} was not signed, and not written")
endfunction()

function(_zelt_sign_check_inputs)
    if(NOT INPUT OR NOT OUTPUT OR (NOT EXEJAR AND NOT MSI))
        _zelt_sign_fail("INPUT, OUTPUT and EXEJAR (or MSI) are needed")
    endif()
    foreach(variable IN ITEMS INPUT CERTIFICATE KEY PKCS12 PASSWORD_FILE)
        if(${variable} AND NOT EXISTS "${${variable}}")
            _zelt_sign_fail("${variable} names no file: ${${variable}}")
        endif()
    endforeach()
    if(PASSWORD_ENV AND NOT DEFINED ENV{${PASSWORD_ENV}})
        _zelt_sign_fail("the environment variable ${PASSWORD_ENV} that holds the key's password is not set")
    endif()
    if(SIGNER)
        return()
    endif()
    if(NOT OSSLSIGNCODE OR NOT EXISTS "${OSSLSIGNCODE}")
        _zelt_sign_fail("osslsigncode is not installed (on Debian: apt-get install osslsigncode)")
    endif()
    if(NOT ((CERTIFICATE AND KEY) OR PKCS12))
        _zelt_sign_fail("CERTIFICATE and KEY, or PKCS12, are needed")
    endif()
endfunction()

# osslsigncode's own lines of `text`: without OpenSSL's error queue and its
# prompts, which say nothing more to a user.
function(_zelt_osslsigncode_lines text out)
    string(REPLACE "\n" ";" lines "${text}")
    set(kept "")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        if(line MATCHES "^(|Failed|[0-9A-F]+:error:.*|.*pass phrase.*)$")
            continue()
        endif()
        string(APPEND kept "\n  ${line}")
    endforeach()
    set(${out} "${kept}" PARENT_SCOPE)
endfunction()

# Signs `in` into `out`.
function(_zelt_sign_once in out)
    file(REMOVE "${out}")
    if(SIGNER)
        execute_process(COMMAND ${SIGNER} "${in}" "${out}" INPUT_FILE /dev/null
            RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0 OR NOT EXISTS "${out}")
            string(STRIP "${output}" output)
            if(output)
                string(PREPEND output ":\n")
            endif()
            _zelt_sign_fail("the signer ${SIGNER} wrote no signed file (exit code ${result})${output}")
        endif()
        return()
    endif()
    set(command ${OSSLSIGNCODE} sign -h sha256)
    if(PKCS12)
        list(APPEND command -pkcs12 "${PKCS12}")
        set(credentials "${PKCS12}")
    else()
        list(APPEND command -certs "${CERTIFICATE}" -key "${KEY}")
        set(credentials "${CERTIFICATE} and ${KEY}")
    endif()
    if(DESCRIPTION)
        list(APPEND command -n "${DESCRIPTION}")
    endif()
    if(DESCRIPTION_URL)
        list(APPEND command -i "${DESCRIPTION_URL}")
    endif()
    if(TIMESTAMP_URL)
        list(APPEND command -ts "${TIMESTAMP_URL}")
    endif()
    if(MSI)
        list(APPEND command -add-msi-dse)
    endif()
    # Without a terminal of its own, OpenSSL cannot stop the build to ask for
    # a password that is missing or wrong: it fails instead.
    if(SETSID)
        list(PREPEND command "${SETSID}" --wait)
    endif()
    if(PASSWORD_FILE)
        list(APPEND command -readpass "${PASSWORD_FILE}")
    elseif(PASSWORD_ENV)
        # The value goes through a pipe: no command line and no file holds it.
        list(APPEND command -readpass /dev/stdin)
        list(PREPEND command printenv ${PASSWORD_ENV} COMMAND)
    endif()
    list(APPEND command -in "${in}" -out "${out}")
    execute_process(COMMAND ${command} INPUT_FILE /dev/null
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR NOT EXISTS "${out}")
        _zelt_osslsigncode_lines("${output}" lines)
        if(NOT PASSWORD_FILE AND NOT PASSWORD_ENV AND lines MATCHES "[Pp]assword")
            string(APPEND lines "\n  (no password was given for it)")
        endif()
        _zelt_sign_fail("osslsigncode could not sign it with ${credentials}:${lines}")
    endif()
endfunction()

# Runs zelt-exejar `command` on `file`; its complaints name the output, not
# the intermediate file.
function(_zelt_exejar command file)
    execute_process(COMMAND "${EXEJAR}" ${command} "${file}" ${ARGN}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        string(REPLACE "zelt-exejar: ${file}: " "" errors "${errors}")
        string(STRIP "${errors}" errors)
        _zelt_sign_fail("${errors}")
    endif()
endfunction()

# How many bytes the signature added to `file`: its padding and table.
function(_zelt_growth file out)
    file(SIZE "${INPUT}" unsigned_size)
    file(SIZE "${file}" size)
    math(EXPR growth "${size} - ${unsigned_size}")
    set(${out} ${growth} PARENT_SCOPE)
endfunction()

# The growth seen most often so far; of equally frequent ones the latest.
function(_zelt_likeliest growths out)
    set(best "")
    set(best_count 0)
    foreach(growth IN LISTS growths)
        set(same ${growths})
        list(FILTER same INCLUDE REGEX "^${growth}$")
        list(LENGTH same count)
        if(count GREATER_EQUAL best_count)
            set(best ${growth})
            set(best_count ${count})
        endif()
    endforeach()
    set(${out} ${best} PARENT_SCOPE)
endfunction()

function(_zelt_sign_with_jar signed)
    _zelt_sign_once("${INPUT}" "${WORK}/measured.exe")
    _zelt_growth("${WORK}/measured.exe" growth)
    set(growths ${growth})
    foreach(attempt RANGE 1 ${attempts})
        _zelt_likeliest("${growths}" reserved)
        file(COPY_FILE "${INPUT}" "${WORK}/ready.exe")
        _zelt_exejar(reserve "${WORK}/ready.exe" ${reserved})
        _zelt_sign_once("${WORK}/ready.exe" "${signed}")
        _zelt_growth("${signed}" growth)
        if(growth EQUAL reserved)
            return()
        endif()
        list(APPEND growths ${growth})
    endforeach()
    list(JOIN growths ", " seen)
    list(LENGTH growths count)
    _zelt_sign_fail("the size of its signature kept changing (${seen} bytes over ${count} signings), so the zip "
        "comment of its appended jar could not be set to cover it")
endfunction()

_zelt_sign_check_inputs()
file(REMOVE "${OUTPUT}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(signed "${WORK}/signed.exe")
if(MSI)
    set(signed "${WORK}/signed.msi")
    _zelt_sign_once("${INPUT}" "${signed}")
    if(NOT SIGNER)
        # The signature must read back from the package's streams.
        execute_process(COMMAND ${OSSLSIGNCODE} extract-signature -in "${signed}" -out "${WORK}/signature.der"
            RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            _zelt_osslsigncode_lines("${output}" lines)
            _zelt_sign_fail("its signature does not read back:${lines}")
        endif()
    endif()
elseif(APPENDED_JAR)
    _zelt_sign_with_jar("${signed}")
    _zelt_exejar(check "${signed}" --jar)
else()
    _zelt_sign_once("${INPUT}" "${signed}")
    _zelt_exejar(check "${signed}")
endif()
file(RENAME "${signed}" "${OUTPUT}" RESULT moved)
if(NOT moved EQUAL 0)
    # Another file system: copied beside the output first, then renamed.
    file(COPY_FILE "${signed}" "${OUTPUT}.partial")
    file(RENAME "${OUTPUT}.partial" "${OUTPUT}")
endif()
file(REMOVE_RECURSE "${WORK}")
