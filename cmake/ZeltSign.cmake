# Authenticode signing of the executables that zelt_add_application makes,
# with osslsigncode and a SHA-256 digest:
#
#   SIGN CERTIFICATE <file> KEY <file>     a certificate (PEM or DER) and its key
#   SIGN PKCS12 <file>                     or both in one .pfx/.p12 file
#        [PASSWORD_FILE <file>]            the key's password: the file's first line
#        [PASSWORD_ENV <variable>]         or the value of an environment variable at build time
#        [TIMESTAMP_URL <url>]             an RFC 3161 time-stamp server
#        [DESCRIPTION_URL <url>]           the publisher's address in the signature
#
# No password is ever an argument: it reaches osslsigncode from its file or,
# through a pipe, from the environment, never on a command line, in the
# build log or in the CMake cache. The signing step itself is
# ZeltSignStep.cmake.

include(${CMAKE_CURRENT_LIST_DIR}/ZeltHostTool.cmake)

# Cache entries, so that a project that adds Zelt sees them too.
set(ZELT_SIGN_FILES CERTIFICATE KEY PKCS12 PASSWORD_FILE CACHE INTERNAL "SIGN arguments that name files")
set(ZELT_SIGN_VALUES ${ZELT_SIGN_FILES} PASSWORD_ENV TIMESTAMP_URL DESCRIPTION_URL CACHE INTERNAL "SIGN arguments")

# The SIGN arguments of zelt_add_application(`name`), checked, with absolute
# paths, into `out`; stops the configuration naming what is wrong.
function(_zelt_signing_arguments name sign out)
    cmake_parse_arguments(sign "" "${ZELT_SIGN_VALUES}" "" ${sign})
    # Not one word of what is wrong is repeated: it may be a password.
    if(sign_UNPARSED_ARGUMENTS)
        list(JOIN ZELT_SIGN_VALUES ", " known)
        string(CONCAT text "holds an argument it does not know; it takes ${known}, each followed by its value "
            "(a password is never an argument: see PASSWORD_FILE and PASSWORD_ENV)")
        _zelt_application_error(${name} SIGN "${text}")
    endif()
    foreach(argument IN LISTS sign_KEYWORDS_MISSING_VALUES)
        _zelt_application_error(${name} "SIGN ${argument}" "is given without a value")
    endforeach()
    if(DEFINED sign_PKCS12 AND (DEFINED sign_CERTIFICATE OR DEFINED sign_KEY))
        _zelt_application_error(${name} SIGN "takes either PKCS12 or CERTIFICATE and KEY, not both")
    endif()
    if(NOT DEFINED sign_PKCS12 AND NOT (DEFINED sign_CERTIFICATE AND DEFINED sign_KEY))
        _zelt_application_error(${name} SIGN "needs CERTIFICATE and KEY, or PKCS12")
    endif()
    if(DEFINED sign_PASSWORD_FILE AND DEFINED sign_PASSWORD_ENV)
        _zelt_application_error(${name} SIGN "takes either PASSWORD_FILE or PASSWORD_ENV, not both")
    endif()
    if(DEFINED sign_PASSWORD_ENV AND NOT sign_PASSWORD_ENV MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        _zelt_application_error(${name} "SIGN PASSWORD_ENV"
            "must be the name of an environment variable (letters, digits and _) that holds the password")
    endif()
    foreach(argument IN ITEMS TIMESTAMP_URL DESCRIPTION_URL)
        if(DEFINED sign_${argument} AND NOT sign_${argument} MATCHES "^https?://[^\" ]+$")
            _zelt_application_error(${name} "SIGN ${argument}"
                "is \"${sign_${argument}}\"; it must be an http or https address")
        endif()
    endforeach()
    set(checked "")
    foreach(argument IN LISTS ZELT_SIGN_VALUES)
        if(NOT DEFINED sign_${argument})
            continue()
        endif()
        if(argument IN_LIST ZELT_SIGN_FILES)
            _zelt_existing_file(${name} "SIGN ${argument}" "${sign_${argument}}" sign_${argument})
        endif()
        list(APPEND checked ${argument} "${sign_${argument}}")
    endforeach()
    find_program(ZELT_OSSLSIGNCODE osslsigncode)
    if(NOT ZELT_OSSLSIGNCODE OR NOT EXISTS "${ZELT_OSSLSIGNCODE}")
        _zelt_application_error(${name} SIGN
            "needs osslsigncode, which is not installed (ZELT_OSSLSIGNCODE: ${ZELT_OSSLSIGNCODE}); on Debian: apt-get install osslsigncode")
    endif()
    set(${out} "${checked}" PARENT_SCOPE)
endfunction()

# zelt_sign_executable(<name> INPUT <file> OUTPUT <file> SIGN <arguments>
#                      [APPENDED_JAR | MSI] [DESCRIPTION <text>] [DEPENDS <file or target>...])
# Adds the build step that writes OUTPUT as INPUT signed, for an executable of
# any kind. SIGN holds what _zelt_signing_arguments returned. With
# APPENDED_JAR, INPUT ends with a jar whose offsets count from its first byte
# (zelt-exejar append), and the step keeps that jar a valid zip. With MSI,
# INPUT is an installer package (zelt_add_installer). DESCRIPTION
# is the program's name in the signature (what Windows shows when it asks
# for elevation). `name` is unique in this folder; the step's own files bear it.
function(zelt_sign_executable name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "APPENDED_JAR;MSI" "INPUT;OUTPUT;DESCRIPTION" "SIGN;DEPENDS")
    zelt_source_dir(zelt_root)
    set(exejar "")
    set(exejar_depends "")
    if(NOT arg_MSI)
        zelt_exejar(exejar exejar_depends)
    endif()
    mark_as_advanced(ZELT_OSSLSIGNCODE)

    # What the step reads: paths, addresses and names, never a password.
    set(settings "${CMAKE_CURRENT_BINARY_DIR}/${name}.signing.cmake")
    set(text "# Written by zelt_sign_executable(${name}).\n")
    cmake_parse_arguments(sign "" "${ZELT_SIGN_VALUES}" "" ${arg_SIGN})
    set(signing_files "")
    foreach(argument IN LISTS ZELT_SIGN_VALUES)
        if(DEFINED sign_${argument})
            string(APPEND text "set(${argument} [==[${sign_${argument}}]==])\n")
            if(argument IN_LIST ZELT_SIGN_FILES)
                list(APPEND signing_files "${sign_${argument}}")
            endif()
        endif()
    endforeach()
    foreach(variable IN ITEMS DESCRIPTION APPENDED_JAR MSI)
        string(APPEND text "set(${variable} [==[${arg_${variable}}]==])\n")
    endforeach()
    string(APPEND text "set(OSSLSIGNCODE [==[${ZELT_OSSLSIGNCODE}]==])\n"
        "set(EXEJAR [==[${exejar}]==])\n"
        "set(WORK [==[${CMAKE_CURRENT_BINARY_DIR}/${name}.signing]==])\n")
    file(WRITE "${settings}.new" "${text}")
    configure_file("${settings}.new" "${settings}" COPYONLY)

    get_filename_component(shown "${arg_OUTPUT}" NAME)
    add_custom_command(OUTPUT "${arg_OUTPUT}"
        COMMAND ${CMAKE_COMMAND} -DSETTINGS=${settings} -DINPUT=${arg_INPUT} -DOUTPUT=${arg_OUTPUT}
                -P ${zelt_root}/cmake/ZeltSignStep.cmake
        DEPENDS "${arg_INPUT}" "${settings}" ${signing_files} ${exejar_depends} ${arg_DEPENDS}
                ${zelt_root}/cmake/ZeltSignStep.cmake
        COMMENT "Signing ${shown}"
        VERBATIM)
endfunction()
