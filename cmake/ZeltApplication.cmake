# zelt_add_application: an application's own executable, made from the
# launcher in one call, for each processor asked for.
#
# zelt_add_application(<name>
#     [ARCHITECTURES x86|x64...]   default: the processor of this build, x64 in a
#                                  build that makes no Windows code (the release archive's)
#     [OUTPUT_NAME stem]           the exe's name without ".exe" (default <name>);
#                                  with both processors the x64 one is <stem>64.exe
#     [OUTPUT_DIRECTORY folder]    default ${CMAKE_CURRENT_BINARY_DIR}/<name>
#     [ICON file.ico]              default: the launcher's tent
#     [PRODUCT_NAME text] [VERSION a[.b[.c[.d]]][qualifier]] [COMPANY text]
#     [DESCRIPTION text] [COPYRIGHT text]        the version record
#     [BUILTIN_SETTINGS file.ini]  settings carried inside the exe
#     [INI file.ini]               copied beside each exe as <exe name>.ini
#     [DOWNLOAD_URL url]           the runtime-not-found dialog's link
#     [EXECUTION_LEVEL level]      asInvoker, highestAvailable, requireAdministrator
#     [JAR file.jar|target]        appended to the exe, which runs it: its built-in
#                                  settings get "Embedded Jar=yes" unless they name the key
#     [SIGN CERTIFICATE c KEY k | PKCS12 p ...])  Authenticode signing, see ZeltSign.cmake
#     [RUNTIME folder]             a prepared Windows Java runtime (a jlink image made with a
#                                  Windows JDK's jmods) copied into the output folder as runtime/,
#                                  which "JRE Path=runtime" in the built-in settings names unless
#                                  they name the key; the build checks first that it is one for
#                                  the exe's processor (its jvm.dll), with a release file, of a
#                                  version inside the settings' range
#     [FILES file|glob|target...]  copied into the output folder beside the exes,
#                                  each in its folder relative to the source (or
#                                  build) folder: lib/*.jar goes to lib/
#     [INSTALL_DESTINATION folder] where cmake --install puts the output folder's
#                                  files (default: the install prefix itself)
#     [CONSOLE]                    console executables, for a command-line program
#     [STRICT])                    the settings check's findings fail the build
#                                  rather than warn (zelt-pack --check, run at build time)
#
# Makes the target <name>, which writes into the output folder the exe of
# each processor, each with its INI when one is given, each signed when SIGN
# is given, and the FILES, after the settings check, which reads the jars
# that the settings' class path names in the output folder. install() takes
# the whole output folder. With both processors each exe's built-in settings name the other
# as its "Pair Product". The processor of this build is compiled here; the
# other one in a build of its own (ExternalProject) with Zelt's mingw-w64
# toolchain file for it.

# Cache entries, so that a project that adds Zelt sees them too.
set(ZELT_EXECUTION_LEVELS asInvoker highestAvailable requireAdministrator CACHE INTERNAL "execution levels of the manifest")

# The Zelt source folder (or unpacked release archive), seen from the function that asks.
macro(zelt_source_dir out)
    get_filename_component(${out} "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.." ABSOLUTE)
endmacro()

include(${CMAKE_CURRENT_LIST_DIR}/ZeltJar.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ZeltVersion.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ZeltSign.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ZeltInstaller.cmake)

set(ZELT_APPLICATION_ARCHITECTURES x86 x64 CACHE INTERNAL "processors an application exe is made for")
set(ZELT_APPLICATION_VALUES OUTPUT_DIRECTORY ICON PRODUCT_NAME VERSION COMPANY DESCRIPTION COPYRIGHT
    BUILTIN_SETTINGS INI DOWNLOAD_URL EXECUTION_LEVEL JAR RUNTIME CACHE INTERNAL "one-value arguments of the exe of each processor")

# The command-line options of the caller's arguments: each ARGUMENT:--flag
# whose arg_ARGUMENT is defined gives "--flag value", into `out`.
function(_zelt_flag_options out)
    set(options "")
    foreach(option IN LISTS ARGN)
        string(REPLACE ":" ";" option "${option}")
        list(GET option 0 argument)
        list(GET option 1 flag)
        if(DEFINED arg_${argument})
            list(APPEND options ${flag} "${arg_${argument}}")
        endif()
    endforeach()
    set(${out} "${options}" PARENT_SCOPE)
endfunction()

# The zelt-pack that this build runs: the release archive's, or one built
# for the build machine from source. Sets `program_var` and `depends_var`
# as zelt_pack_host does.
function(_zelt_pack_program program_var depends_var)
    if(ZELT_PACK_PROGRAM)
        set(${program_var} ${ZELT_PACK_PROGRAM} PARENT_SCOPE)
        set(${depends_var} ${ZELT_PACK_PROGRAM} PARENT_SCOPE)
    else()
        zelt_pack_host(program depends)
        set(${program_var} ${program} PARENT_SCOPE)
        set(${depends_var} ${depends} PARENT_SCOPE)
    endif()
endfunction()

# The processor that this build's compiler makes code for, or "" when it makes
# no Windows code.
function(_zelt_native_architecture out)
    set(architecture "")
    if(WIN32 AND TARGET zelt_shell)
        if(CMAKE_SIZEOF_VOID_P EQUAL 8)
            set(architecture x64)
        else()
            set(architecture x86)
        endif()
    endif()
    set(${out} "${architecture}" PARENT_SCOPE)
endfunction()

function(_zelt_application_error name argument text)
    message(FATAL_ERROR "zelt_add_application(${name}): ${argument} ${text}")
endfunction()

# An absolute path for a file argument that must exist.
function(_zelt_existing_file name argument value out)
    get_filename_component(path "${value}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
        _zelt_application_error(${name} ${argument} "names no file: ${path}")
    endif()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

# The bytes that `hex` spells ("5b 41 ..."), as a text.
function(_zelt_bytes_of_hex hex out)
    string(REPLACE " " ";" pairs "${hex}")
    set(codes "")
    foreach(pair IN LISTS pairs)
        if(NOT pair STREQUAL "")
            math(EXPR code "0x${pair}")
            list(APPEND codes ${code})
        endif()
    endforeach()
    set(bytes "")
    if(codes)
        string(ASCII ${codes} bytes)
    endif()
    set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

# The built-in settings of one exe of a pair: the application's own with
# "Pair Product" added to its [Application] section (the first section of a
# name is the one that counts, so the key goes into it, not a second one).
# The file is handled as bytes, since a text read drops the CR of every
# CR LF; each line of the copy ends with CR LF, whether the file ended it so,
# with LF alone (saved on Linux or macOS) or with CR alone.
function(_zelt_pair_settings name source pair output)
    set(hex "")
    if(source)
        file(READ "${source}" hex HEX)
    endif()
    string(TOLOWER "${hex}" hex)
    # One byte a word, so that a match can only begin at a byte.
    string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
    string(REPLACE "0d 0a " "0a " bytes "${bytes}")
    string(REPLACE "0d " "0a " bytes "${bytes}")
    string(REPLACE "0a " "0d 0a " bytes "${bytes}")
    # "application" in any case: 4x and 5x are upper-case letters, 6x and 7x
    # lower-case ones.
    set(header "")
    foreach(letter IN ITEMS 41 50 50 4c 49 43 41 54 49 4f 4e)
        string(SUBSTRING "${letter}" 0 1 high)
        string(SUBSTRING "${letter}" 1 1 low)
        math(EXPR other "${high} + 2")
        string(TOLOWER "${low}" low)
        string(APPEND header "[${high}${other}]${low} ")
    endforeach()
    # A header as the built-in settings read one: at a line's start (or after
    # a UTF-8 byte-order mark), with nothing but blanks and control
    # characters before and after it.
    set(blank "(0[0-9b-f]|1[0-9a-f]|20) ")
    string(REGEX MATCH "(^(ef bb bf )?|0a )(${blank})*5b ${header}5d (${blank})*(0a |$)" found "${bytes}")
    string(HEX "Pair Product=${pair}\r\n" line)
    string(REGEX REPLACE "(..)" "\\1 " line "${line}")
    if(found)
        string(FIND "${bytes}" "${found}" at)
        string(LENGTH "${found}" length)
        math(EXPR at "${at} + ${length}")
        string(SUBSTRING "${bytes}" 0 ${at} before)
        string(SUBSTRING "${bytes}" ${at} -1 after)
        if(NOT found MATCHES "0a $")
            string(APPEND before "0d 0a ")
        endif()
        set(bytes "${before}${line}${after}")
    else()
        if(bytes AND NOT bytes MATCHES "0a $")
            string(APPEND bytes "0d 0a ")
        endif()
        string(HEX "[Application]\r\n" section)
        string(REGEX REPLACE "(..)" "\\1 " section "${section}")
        string(APPEND bytes "${section}${line}")
    endif()
    _zelt_bytes_of_hex("${bytes}" text)
    file(WRITE "${output}.new" "${text}")
    configure_file("${output}.new" "${output}" COPYONLY)
    if(source)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    endif()
endfunction()

# The built-in settings file of the exe of `target`: the application's own,
# or with a twin, a copy that names it (_zelt_pair_settings).
function(_zelt_exe_settings name target builtin pair out)
    set(settings "${builtin}")
    if(pair)
        set(settings ${CMAKE_CURRENT_BINARY_DIR}/${target}.builtin.ini)
        _zelt_pair_settings(${name} "${builtin}" "${pair}" "${settings}")
    endif()
    set(${out} "${settings}" PARENT_SCOPE)
endfunction()

# The built-in settings of the exe of `target`, which carries a jar, as
# zelt-pack packs them: "Embedded Jar=yes" added unless `settings` (a file,
# or "" for none) name the key. Written when the exe is built, by the
# zelt-pack of the build machine; sets `out` to the file.
function(_zelt_jar_settings target settings out)
    zelt_pack_host(pack pack_depends)
    set(written ${CMAKE_CURRENT_BINARY_DIR}/${target}.jar-builtin.ini)
    add_custom_command(OUTPUT ${written}
        COMMAND ${pack} --jar-settings ${written} ${settings}
        DEPENDS ${pack_depends} ${settings}
        COMMENT "Built-in settings of ${target}, which runs its jar"
        VERBATIM)
    set(${out} ${written} PARENT_SCOPE)
endfunction()

# The same with "JRE Path=runtime" added unless `settings` name the key, for
# an exe with a bundled runtime.
function(_zelt_runtime_settings target settings out)
    zelt_pack_host(pack pack_depends)
    set(written ${CMAKE_CURRENT_BINARY_DIR}/${target}.runtime-builtin.ini)
    add_custom_command(OUTPUT ${written}
        COMMAND ${pack} --runtime-settings ${written} ${settings}
        DEPENDS ${pack_depends} ${settings}
        COMMENT "Built-in settings of ${target}, which runs its bundled runtime"
        VERBATIM)
    set(${out} ${written} PARENT_SCOPE)
endfunction()

# The target <name>_runtime: the bundled runtime checked against the exes'
# processors (`architectures`) and the settings, then copied whole into the
# output folder as runtime/. Reads the caller's arg_*.
function(_zelt_application_runtime name architectures)
    _zelt_pack_program(pack pack_depends)
    list(JOIN architectures "," machines)
    set(options --runtime ${arg_RUNTIME} --machine ${machines})
    if(DEFINED arg_BUILTIN_SETTINGS)
        list(APPEND options --builtin-settings ${arg_BUILTIN_SETTINGS})
    endif()
    set(copy ${arg_OUTPUT_DIRECTORY}/runtime)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.runtime-copied)
    file(GLOB_RECURSE runtime_files LIST_DIRECTORIES false CONFIGURE_DEPENDS "${arg_RUNTIME}/*")
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${pack} --check ${options} ${arg_INI}
        COMMAND ${CMAKE_COMMAND} -E remove_directory ${copy}
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${arg_RUNTIME} ${copy}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${pack_depends} ${runtime_files} ${arg_BUILTIN_SETTINGS} ${arg_INI}
        COMMENT "Checking the runtime ${arg_RUNTIME} and copying it beside ${name}"
        VERBATIM)
    add_custom_target(${name}_runtime DEPENDS ${stamp})
endfunction()

# The exe of one processor, compiled in this build. `pair` is the twin's file
# name, or "" without one. Every path is absolute and checked.
function(_zelt_application_exe name architecture exe_name pair)
    cmake_parse_arguments(PARSE_ARGV 4 arg "CONSOLE;STRICT" "${ZELT_APPLICATION_VALUES};JAR_TARGET" "SIGN")
    set(target ${name}_${architecture})
    _zelt_exe_settings(${name} ${target} "${arg_BUILTIN_SETTINGS}" "${pair}" settings)
    if(DEFINED arg_JAR)
        _zelt_jar_settings(${target} "${settings}" settings)
    endif()
    if(DEFINED arg_RUNTIME)
        _zelt_runtime_settings(${target} "${settings}" settings)
    endif()
    set(resource_arguments ICON "${arg_ICON}" ORIGINAL_NAME "${exe_name}")
    foreach(argument IN ITEMS PRODUCT_NAME VERSION COMPANY DESCRIPTION COPYRIGHT DOWNLOAD_URL EXECUTION_LEVEL)
        if(DEFINED arg_${argument})
            list(APPEND resource_arguments ${argument} "${arg_${argument}}")
        endif()
    endforeach()
    zelt_add_resources(${target}_resources BUILTIN_SETTINGS "${settings}" ${resource_arguments})

    get_filename_component(stem "${exe_name}" NAME_WE)
    set(console "")
    if(arg_CONSOLE)
        set(console CONSOLE)
    endif()
    zelt_add_launcher(${target} ${stem} ${target}_resources ${console})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${target}.launcher)

    zelt_source_dir(zelt_root)
    set(output ${arg_OUTPUT_DIRECTORY}/${exe_name})
    # Signed, the exe is written unsigned in the build folder first.
    set(written ${output})
    if(arg_SIGN)
        set(written ${CMAKE_CURRENT_BINARY_DIR}/${target}.unsigned/${exe_name})
    endif()
    set(exejar "")
    set(exejar_depends "")
    if(arg_JAR)
        zelt_exejar(exejar exejar_depends)
    endif()
    add_custom_command(OUTPUT ${written}
        COMMAND ${CMAKE_COMMAND} -DLAUNCHER=$<TARGET_FILE:${target}> -DJAR=${arg_JAR} -DEXEJAR=${exejar}
                -DOUTPUT=${written} -P ${zelt_root}/cmake/ZeltJar.cmake
        DEPENDS ${target} ${arg_JAR} ${arg_JAR_TARGET} ${exejar_depends} ${zelt_root}/cmake/ZeltJar.cmake
        COMMENT "Writing ${exe_name}"
        VERBATIM)
    _zelt_application_output(${name} ${target} ${exe_name} ${output} ${written})
endfunction()

# The steps after the exe of `target` is written to `written`: signed into
# `output` when SIGN is given, its INI beside it. Reads the caller's arg_*.
function(_zelt_application_output name target exe_name output written)
    if(arg_SIGN)
        set(product "${ZELT_PRODUCT_NAME}")
        if(DEFINED arg_PRODUCT_NAME)
            set(product "${arg_PRODUCT_NAME}")
        endif()
        set(appended_jar "")
        if(arg_JAR)
            set(appended_jar APPENDED_JAR)
        endif()
        zelt_sign_executable(${target} INPUT ${written} OUTPUT ${output} SIGN ${arg_SIGN} ${appended_jar}
            DESCRIPTION "${product}")
    endif()
    get_filename_component(stem "${exe_name}" NAME_WE)
    add_custom_target(${target}_output DEPENDS ${output})
    if(TARGET ${name}_files)
        # Packing checks the class path's jars among them.
        add_dependencies(${target}_output ${name}_files)
    endif()
    if(arg_INI)
        configure_file(${arg_INI} ${arg_OUTPUT_DIRECTORY}/${stem}.ini COPYONLY)
    endif()
    if(NOT TARGET ${name})
        add_custom_target(${name} ALL)
    endif()
    add_dependencies(${name} ${target}_output)
endfunction()

# The exe of one processor made from the prebuilt launcher by zelt-pack
# (the release archive's find_package(Zelt)): nothing is compiled.
function(_zelt_application_packed name architecture exe_name pair)
    cmake_parse_arguments(PARSE_ARGV 4 arg "CONSOLE;STRICT" "${ZELT_APPLICATION_VALUES};JAR_TARGET" "SIGN;COPIED")
    set(target ${name}_${architecture})
    _zelt_exe_settings(${name} ${target} "${arg_BUILTIN_SETTINGS}" "${pair}" settings)
    if(arg_CONSOLE)
        set(launchers x86 zeltc.exe x64 zelt64c.exe)
    else()
        set(launchers x86 zelt.exe x64 zelt64.exe)
    endif()
    list(FIND launchers ${architecture} index)
    math(EXPR index "${index} + 1")
    list(GET launchers ${index} launcher)
    set(launcher ${ZELT_PREBUILT_LAUNCHER_DIR}/${launcher})
    set(output ${arg_OUTPUT_DIRECTORY}/${exe_name})
    set(written ${output})
    if(arg_SIGN)
        set(written ${CMAKE_CURRENT_BINARY_DIR}/${target}.unsigned/${exe_name})
    endif()
    _zelt_flag_options(options ICON:--icon JAR:--jar PRODUCT_NAME:--product-name VERSION:--version COMPANY:--company
        DESCRIPTION:--description COPYRIGHT:--copyright DOWNLOAD_URL:--download-url EXECUTION_LEVEL:--execution-level)
    list(PREPEND options --original-name ${exe_name})
    if(settings)
        list(APPEND options --builtin-settings ${settings})
    endif()
    # The INI goes beside the exe, not into it: packing only checks it.
    if(arg_INI)
        list(APPEND options --check-settings ${arg_INI})
    endif()
    if(arg_STRICT)
        list(APPEND options --strict)
    endif()
    # The class path's jars are read where the exe runs, FILES copied there.
    list(APPEND options --app-folder ${arg_OUTPUT_DIRECTORY})
    if(DEFINED arg_RUNTIME)
        # Copied there already (_zelt_application_runtime): checked again
        # for this exe's processor and named in its settings.
        list(APPEND options --runtime ${arg_OUTPUT_DIRECTORY}/runtime)
    endif()
    set(inputs ${launcher} ${ZELT_PACK_PROGRAM} ${arg_ICON} ${arg_JAR} ${settings} ${arg_INI} ${arg_COPIED})
    get_filename_component(folder "${written}" DIRECTORY)
    add_custom_command(OUTPUT ${written}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder} ${arg_OUTPUT_DIRECTORY}
        COMMAND ${ZELT_PACK_PROGRAM} ${launcher} ${written} ${options}
        DEPENDS ${inputs} ${arg_JAR_TARGET}
        COMMENT "Packing ${exe_name}"
        VERBATIM)
    _zelt_application_output(${name} ${target} ${exe_name} ${output} ${written})
endfunction()

# Built from source, the settings check that packing from the release
# archive makes (zelt-pack --check, built for the build machine), as the
# target <name>_settings: once for the application, before any exe of it is
# written. Sets `out` to the target, or "" when there are no settings.
function(_zelt_application_settings_check name out)
    cmake_parse_arguments(PARSE_ARGV 2 arg "CONSOLE;STRICT" "${ZELT_APPLICATION_VALUES};JAR_TARGET" "SIGN;COPIED")
    set(${out} "" PARENT_SCOPE)
    if(NOT DEFINED arg_INI AND NOT DEFINED arg_BUILTIN_SETTINGS)
        return()
    endif()
    zelt_pack_host(pack pack_depends)
    _zelt_flag_options(options BUILTIN_SETTINGS:--builtin-settings JAR:--jar DOWNLOAD_URL:--download-url)
    if(arg_STRICT)
        list(PREPEND options --strict)
    endif()
    # The class path's jars are read where the exe runs, FILES copied there.
    list(APPEND options --app-folder ${arg_OUTPUT_DIRECTORY})
    # Without DOWNLOAD_URL the exe links where this build's launchers do.
    if(NOT DEFINED arg_DOWNLOAD_URL AND ZELT_JAVA_DOWNLOAD_URL)
        list(APPEND options --download-url ${ZELT_JAVA_DOWNLOAD_URL})
    endif()
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.settings-checked)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_OUTPUT_DIRECTORY}
        COMMAND ${pack} --check ${options} ${arg_INI}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${pack_depends} ${arg_BUILTIN_SETTINGS} ${arg_INI} ${arg_JAR} ${arg_JAR_TARGET} ${arg_COPIED}
        COMMENT "Checking the settings of ${name}"
        VERBATIM)
    add_custom_target(${name}_settings DEPENDS ${stamp})
    if(TARGET ${name}_files)
        add_dependencies(${name}_settings ${name}_files)
    endif()
    set(${out} ${name}_settings PARENT_SCOPE)
endfunction()

# The exe of another processor than this build's: a build of Zelt of its own
# with the toolchain for that processor, which runs _zelt_application_exe.
function(_zelt_application_elsewhere name architecture exe_name pair arguments jar_target)
    # The tools run on the build machine: this build's, handed on.
    cmake_parse_arguments(forwarded "CONSOLE;STRICT" "${ZELT_APPLICATION_VALUES}" "SIGN" ${arguments})
    # Each as function:variable it is handed on in:target that builds it here.
    set(tools "")
    if(DEFINED forwarded_JAR OR DEFINED forwarded_SIGN)
        list(APPEND tools zelt_exejar:ZELT_EXEJAR_PROGRAM:zelt_exejar_host)
    endif()
    if(DEFINED forwarded_JAR OR DEFINED forwarded_RUNTIME)
        # For the built-in settings of an exe that runs its jar or its runtime.
        list(APPEND tools zelt_pack_host:ZELT_PACK_HOST_PROGRAM:zelt_pack_host)
    endif()
    set(tool_arguments "")
    set(tool_targets "")
    foreach(tool IN LISTS tools)
        string(REPLACE ":" ";" tool "${tool}")
        list(GET tool 0 function)
        list(GET tool 1 variable)
        list(GET tool 2 target)
        cmake_language(CALL ${function} program depends)
        list(APPEND tool_arguments -D${variable}=${program})
        if(TARGET ${target})
            list(APPEND tool_targets ${target})
        endif()
    endforeach()
    if(DEFINED forwarded_SIGN)
        list(APPEND tool_arguments -DZELT_OSSLSIGNCODE=${ZELT_OSSLSIGNCODE})
    endif()
    zelt_source_dir(zelt_root)
    set(toolchains x86 mingw-i686.cmake x64 mingw-x86_64.cmake)
    list(FIND toolchains ${architecture} index)
    math(EXPR index "${index} + 1")
    list(GET toolchains ${index} toolchain)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_${architecture}.application.cmake)
    set(call "_zelt_application_exe([==[${name}]==] ${architecture} [==[${exe_name}]==] [==[${pair}]==]")
    foreach(argument IN LISTS arguments)
        string(APPEND call "\n    [==[${argument}]==]")
    endforeach()
    file(WRITE ${script}.new "${call})\n")
    configure_file(${script}.new ${script} COPYONLY)
    include(ExternalProject)
    set(build_type Release)
    if(CMAKE_BUILD_TYPE)
        set(build_type ${CMAKE_BUILD_TYPE})
    endif()
    ExternalProject_Add(${name}_${architecture}
        SOURCE_DIR ${zelt_root}
        BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/${name}_${architecture}.build
        CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${zelt_root}/cmake/${toolchain}
                   -DCMAKE_BUILD_TYPE=${build_type}
                   -DZELT_BUILD_TESTS=OFF
                   -DZELT_APPLICATION_SCRIPT=${script}
                   ${tool_arguments}
        BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${name}
        INSTALL_COMMAND ""
        # Its own build decides what is out of date.
        BUILD_ALWAYS ON
        DEPENDS ${jar_target})
    if(tool_targets)
        # Built before, but no reason to configure that build again.
        add_dependencies(${name}_${architecture} ${tool_targets})
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
    if(NOT TARGET ${name})
        add_custom_target(${name} ALL)
    endif()
    add_dependencies(${name} ${name}_${architecture})
endfunction()

# Where a file of FILES goes in the output folder: its folder relative to the
# build folder or the source folder (lib/dep.jar stays lib/dep.jar), or the
# output folder itself for a file outside both.
function(_zelt_file_place path out)
    get_filename_component(file_name "${path}" NAME)
    set(place "${file_name}")
    foreach(base IN ITEMS "${CMAKE_CURRENT_BINARY_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
        file(RELATIVE_PATH relative "${base}" "${path}")
        if(NOT relative MATCHES "^\\.\\./" AND NOT IS_ABSOLUTE "${relative}")
            set(place "${relative}")
            break()
        endif()
    endforeach()
    set(${out} "${place}" PARENT_SCOPE)
endfunction()

# The absolute paths that one item of FILES names, and the target that makes
# them ("" when none): a jar target of add_jar, a pattern (at least one
# match), or a file (existing, or made by a custom command of this folder).
function(_zelt_file_item name item paths_out target_out)
    set(${target_out} "" PARENT_SCOPE)
    if(TARGET ${item})
        get_target_property(jar ${item} JAR_FILE)
        if(NOT jar)
            _zelt_application_error(${name} FILES "names the target ${item}, which has no JAR_FILE property (add_jar makes one)")
        endif()
        set(${paths_out} "${jar}" PARENT_SCOPE)
        set(${target_out} ${item} PARENT_SCOPE)
        return()
    endif()
    get_filename_component(path "${item}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(item MATCHES "[*?[]")
        # Looked at again by each build: a jar added to lib/ is copied too.
        file(GLOB paths LIST_DIRECTORIES false CONFIGURE_DEPENDS "${path}")
        if(NOT paths)
            _zelt_application_error(${name} FILES "holds \"${item}\", which matches no file")
        endif()
        set(${paths_out} "${paths}" PARENT_SCOPE)
        return()
    endif()
    get_source_file_property(generated "${path}" GENERATED)
    if(IS_DIRECTORY "${path}")
        _zelt_application_error(${name} FILES "names the folder ${path}: name its files (lib/*.jar)")
    elseif(NOT EXISTS "${path}" AND NOT generated)
        _zelt_application_error(${name} FILES "names no file: ${path}")
    endif()
    set(${paths_out} "${path}" PARENT_SCOPE)
endfunction()

# The target <name>_files, which copies FILES into the output folder; sets
# `out` to the copies.
function(_zelt_application_files name items folder out)
    set(copies "")
    set(places "")
    foreach(item IN LISTS items)
        _zelt_file_item(${name} "${item}" paths target)
        foreach(path IN LISTS paths)
            _zelt_file_place("${path}" place)
            if(place IN_LIST places)
                _zelt_application_error(${name} FILES "puts two files at ${place} in the output folder")
            endif()
            list(APPEND places "${place}")
            set(copy "${folder}/${place}")
            add_custom_command(OUTPUT "${copy}"
                COMMAND ${CMAKE_COMMAND} -E copy "${path}" "${copy}"
                DEPENDS "${path}" ${target}
                COMMENT "Copying ${place} beside ${name}"
                VERBATIM)
            list(APPEND copies "${copy}")
        endforeach()
    endforeach()
    add_custom_target(${name}_files DEPENDS ${copies})
    if(NOT TARGET ${name})
        add_custom_target(${name} ALL)
    endif()
    add_dependencies(${name} ${name}_files)
    set(${out} "${copies}" PARENT_SCOPE)
endfunction()

# cmake --install takes the output folder whole: exes, settings files,
# FILES and whatever else the build put there.
function(_zelt_application_install name folder destination)
    if(destination STREQUAL "")
        set(destination .)
    endif()
    install(DIRECTORY "${folder}/" DESTINATION "${destination}" USE_SOURCE_PERMISSIONS)
endfunction()

function(zelt_add_application name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "CONSOLE;STRICT" "OUTPUT_NAME;INSTALL_DESTINATION;${ZELT_APPLICATION_VALUES}"
        "ARCHITECTURES;SIGN;FILES")
    if(arg_UNPARSED_ARGUMENTS)
        list(JOIN arg_UNPARSED_ARGUMENTS " " unknown)
        _zelt_application_error(${name} "${unknown}" "is not an argument it knows")
    endif()
    foreach(argument IN LISTS arg_KEYWORDS_MISSING_VALUES)
        _zelt_application_error(${name} ${argument} "is given without a value")
    endforeach()
    _zelt_native_architecture(native)
    if(NOT arg_ARCHITECTURES)
        # A build that makes no Windows code (the release archive's, or one
        # without a toolchain file) makes the common case: a 64-bit exe.
        set(arg_ARCHITECTURES ${native})
        if(NOT native)
            set(arg_ARCHITECTURES x64)
        endif()
    endif()
    list(REMOVE_DUPLICATES arg_ARCHITECTURES)
    foreach(architecture IN LISTS arg_ARCHITECTURES)
        if(NOT architecture IN_LIST ZELT_APPLICATION_ARCHITECTURES)
            _zelt_application_error(${name} ARCHITECTURES "holds \"${architecture}\"; it may hold x86 and x64")
        endif()
    endforeach()
    if(NOT arg_OUTPUT_NAME)
        set(arg_OUTPUT_NAME ${name})
    endif()
    if(NOT arg_OUTPUT_DIRECTORY)
        set(arg_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name})
    endif()
    get_filename_component(arg_OUTPUT_DIRECTORY "${arg_OUTPUT_DIRECTORY}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})

    # Bad input stops the configuration, naming the argument.
    if(DEFINED arg_VERSION)
        # Kept as written: its leading numbers are the binary version, the
        # whole text the product version (qualifiers included).
        zelt_four_part_version("${arg_VERSION}" four error)
        if(error)
            _zelt_application_error(${name} VERSION "is \"${arg_VERSION}\"; it ${error}")
        endif()
    endif()
    if(DEFINED arg_ICON)
        _zelt_existing_file(${name} ICON "${arg_ICON}" arg_ICON)
        file(READ "${arg_ICON}" head LIMIT 4 HEX)
        if(NOT arg_ICON MATCHES "\\.[iI][cC][oO]$" OR NOT head STREQUAL "00000100")
            _zelt_application_error(${name} ICON "is not an icon file (.ico): ${arg_ICON}")
        endif()
    endif()
    foreach(argument IN ITEMS BUILTIN_SETTINGS INI)
        if(DEFINED arg_${argument})
            _zelt_existing_file(${name} ${argument} "${arg_${argument}}" arg_${argument})
        endif()
    endforeach()
    if(DEFINED arg_RUNTIME)
        get_filename_component(arg_RUNTIME "${arg_RUNTIME}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        if(NOT IS_DIRECTORY "${arg_RUNTIME}")
            _zelt_application_error(${name} RUNTIME "names no folder: ${arg_RUNTIME}")
        endif()
    endif()
    list(LENGTH arg_ARCHITECTURES count)
    if(DEFINED arg_BUILTIN_SETTINGS AND count EQUAL 2)
        # Here, not where "Pair Product" is added: that happens in the build of
        # the other processor, long after this configuration.
        file(READ "${arg_BUILTIN_SETTINGS}" head LIMIT 2 HEX)
        if(head STREQUAL "fffe")
            _zelt_application_error(${name} BUILTIN_SETTINGS
                "is UTF-16; with both ARCHITECTURES it must be UTF-8, as \"Pair Product\" is added to it")
        endif()
    endif()
    if(DEFINED arg_EXECUTION_LEVEL AND NOT arg_EXECUTION_LEVEL IN_LIST ZELT_EXECUTION_LEVELS)
        _zelt_application_error(${name} EXECUTION_LEVEL
            "is \"${arg_EXECUTION_LEVEL}\"; it must be one of: ${ZELT_EXECUTION_LEVELS}")
    endif()
    if(DEFINED arg_DOWNLOAD_URL AND NOT arg_DOWNLOAD_URL MATCHES "^https?://[^\" ]+$")
        _zelt_application_error(${name} DOWNLOAD_URL "is \"${arg_DOWNLOAD_URL}\"; it must be an http or https address")
    endif()
    set(jar_target "")
    if(DEFINED arg_JAR)
        if(TARGET ${arg_JAR})
            # A jar that this build makes (add_jar of UseJava): checked when written.
            set(jar_target ${arg_JAR})
            get_target_property(arg_JAR ${jar_target} JAR_FILE)
            if(NOT arg_JAR)
                _zelt_application_error(${name} JAR "names the target ${jar_target}, which has no JAR_FILE property")
            endif()
        else()
            _zelt_existing_file(${name} JAR "${arg_JAR}" arg_JAR)
            zelt_check_appendable_jar("${arg_JAR}" error)
            if(error)
                _zelt_application_error(${name} JAR "cannot be appended: ${error}")
            endif()
        endif()
    endif()

    if(DEFINED arg_SIGN)
        _zelt_signing_arguments(${name} "${arg_SIGN}" arg_SIGN)
    endif()
    set(copied "")
    if(DEFINED arg_FILES)
        _zelt_application_files(${name} "${arg_FILES}" "${arg_OUTPUT_DIRECTORY}" copied)
    endif()

    set(forwarded OUTPUT_DIRECTORY "${arg_OUTPUT_DIRECTORY}")
    foreach(argument IN ITEMS ICON PRODUCT_NAME VERSION COMPANY DESCRIPTION COPYRIGHT BUILTIN_SETTINGS INI
            DOWNLOAD_URL EXECUTION_LEVEL JAR RUNTIME)
        if(DEFINED arg_${argument})
            list(APPEND forwarded ${argument} "${arg_${argument}}")
        endif()
    endforeach()
    foreach(option IN ITEMS CONSOLE STRICT)
        if(arg_${option})
            list(APPEND forwarded ${option})
        endif()
    endforeach()
    if(DEFINED arg_SIGN)
        list(APPEND forwarded SIGN ${arg_SIGN})
    endif()

    foreach(architecture IN LISTS arg_ARCHITECTURES)
        set(exe_name ${arg_OUTPUT_NAME}.exe)
        set(pair "")
        if(count EQUAL 2)
            set(names x86 ${arg_OUTPUT_NAME}.exe x64 ${arg_OUTPUT_NAME}64.exe)
            list(FIND names ${architecture} index)
            math(EXPR index "${index} + 1")
            list(GET names ${index} exe_name)
            list(REMOVE_ITEM names ${architecture} ${exe_name})
            list(GET names 1 pair)
        endif()
        if(ZELT_PACK_PROGRAM)
            _zelt_application_packed(${name} ${architecture} ${exe_name} "${pair}" ${forwarded} JAR_TARGET ${jar_target}
                COPIED ${copied})
        elseif(architecture STREQUAL native)
            _zelt_application_exe(${name} ${architecture} ${exe_name} "${pair}" ${forwarded} JAR_TARGET ${jar_target})
        else()
            _zelt_application_elsewhere(${name} ${architecture} ${exe_name} "${pair}" "${forwarded}" "${jar_target}")
        endif()
    endforeach()
    if(NOT ZELT_PACK_PROGRAM)
        # zelt-pack checks as it packs; a build from source checks first.
        _zelt_application_settings_check(${name} check ${forwarded} JAR_TARGET ${jar_target} COPIED ${copied})
        foreach(architecture IN LISTS arg_ARCHITECTURES)
            if(check AND TARGET ${name}_${architecture}_output)
                add_dependencies(${name}_${architecture}_output ${check})
            elseif(check)
                add_dependencies(${name}_${architecture} ${check})
            endif()
        endforeach()
    endif()
    if(DEFINED arg_RUNTIME)
        _zelt_application_runtime(${name} "${arg_ARCHITECTURES}")
        foreach(architecture IN LISTS arg_ARCHITECTURES)
            if(TARGET ${name}_${architecture}_output)
                add_dependencies(${name}_${architecture}_output ${name}_runtime)
            else()
                add_dependencies(${name}_${architecture} ${name}_runtime)
            endif()
        endforeach()
    endif()
    _zelt_application_install(${name} "${arg_OUTPUT_DIRECTORY}" "${arg_INSTALL_DESTINATION}")
    # What zelt_add_installer takes from the application.
    set(main_exe ${arg_OUTPUT_NAME}.exe)
    if(count EQUAL 2)
        set(main_exe ${arg_OUTPUT_NAME}64.exe)
    endif()
    set_target_properties(${name} PROPERTIES ZELT_OUTPUT_DIRECTORY "${arg_OUTPUT_DIRECTORY}" ZELT_MAIN_EXE "${main_exe}")
    foreach(argument IN ITEMS PRODUCT_NAME COMPANY VERSION ICON)
        if(DEFINED arg_${argument})
            set_target_properties(${name} PROPERTIES ZELT_${argument} "${arg_${argument}}")
        endif()
    endforeach()
endfunction()
