# The release archive (scripts/release) as a user gets it: unpacked in a
# folder of its own, its sums checked, and examples/hello built in it with
# find_package(Zelt), signed as example_project.cmake signs the source
# build's. Nothing of Zelt may be compiled, and both exes must carry the same
# resources as the source build's (zelt-pack --list of each).
# Usage: cmake -DARCHIVE=... -DWORK_DIR=... -DSOURCE_BUILD=... -DPKI=... -DGENERATOR=... -P release_archive.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/build_tool_support.cmake)

if(NOT EXISTS "${ARCHIVE}")
    message(FATAL_ERROR "no release archive at ${ARCHIVE}: scripts/release makes it (scripts/test runs it)")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ARCHIVE} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE result)
file(GLOB root LIST_DIRECTORIES true ${WORK_DIR}/zelt-*)
if(NOT result EQUAL 0 OR NOT IS_DIRECTORY "${root}")
    message(FATAL_ERROR "${ARCHIVE} does not unpack into one zelt-<version> folder")
endif()

file(STRINGS ${root}/SHA256SUMS sums)
list(LENGTH sums count)
if(count LESS 10)
    message(FATAL_ERROR "SHA256SUMS lists ${count} files")
endif()
foreach(line IN LISTS sums)
    string(REGEX MATCH "^([0-9a-f]+)  (.+)$" matched "${line}")
    file(SHA256 "${root}/${CMAKE_MATCH_2}" actual)
    if(NOT actual STREQUAL CMAKE_MATCH_1)
        message(FATAL_ERROR "${CMAKE_MATCH_2}: its SHA-256 sum is not the one SHA256SUMS lists")
    endif()
endforeach()
foreach(file IN ITEMS VERSION bin/zelt.exe bin/zelt64.exe bin/zeltc.exe bin/zelt64c.exe tools/linux-x86_64/zelt-pack tools/linux-x86_64/zelt-exejar
        tools/windows-x64/zelt-pack.exe tools/windows-x64/zelt-exejar.exe lib/cmake/Zelt/ZeltConfig.cmake
        lib/cmake/Zelt/ZeltConfigVersion.cmake examples/hello/CMakeLists.txt docs/README.md)
    if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "the archive has no ${file}")
    endif()
endforeach()

# Its front page is a user's: nothing it tells to run needs Zelt's source.
file(READ ${root}/README.md front_page)
if(front_page MATCHES "scripts/[a-z]+" OR NOT front_page MATCHES "SHA256SUMS")
    message(FATAL_ERROR "the archive's README.md is not the user's (it names ${CMAKE_MATCH_0})")
endif()

# Packed with the values it has, each launcher comes out byte for byte as the
# linker wrote it: zelt-pack's resource section is the resource compiler's.
set(pack ${root}/tools/linux-x86_64/zelt-pack)
foreach(launcher IN ITEMS zelt.exe zelt64.exe zeltc.exe zelt64c.exe)
    execute_process(COMMAND ${pack} ${root}/bin/${launcher} ${WORK_DIR}/${launcher} --original-name ${launcher}
        RESULT_VARIABLE result ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "zelt-pack does not repack ${launcher}: ${error}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${root}/bin/${launcher} ${WORK_DIR}/${launcher}
        RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "${launcher} repacked with its own resources differs from the linker's")
    endif()
endforeach()

# Packing checks the settings with the download address the exe gets: the
# launcher's own page offers Java 8 alone, too old for this minimum.
file(WRITE ${WORK_DIR}/eleven.ini "[Java Runtime Environment]\nMain Class=app.Main\nMinimum Version=11\nMaximum Version=any\n")
foreach(address IN ITEMS "" https://adoptium.net/)
    set(options --check-settings ${WORK_DIR}/eleven.ini --strict)
    if(address)
        list(APPEND options --download-url ${address})
    endif()
    execute_process(COMMAND ${pack} ${root}/bin/zelt64.exe ${WORK_DIR}/eleven.exe ${options}
        RESULT_VARIABLE result ERROR_VARIABLE error)
    string(FIND "${error}" "eleven.ini:3: error: \"Minimum Version=11\" asks for Java 11" warned)
    if(address AND (NOT result EQUAL 0 OR NOT error STREQUAL ""))
        message(FATAL_ERROR "packed with the download address ${address}, Java 11 settings do not pass: ${error}")
    elseif(NOT address AND (result EQUAL 0 OR warned EQUAL -1))
        message(FATAL_ERROR "packed with the launcher's download page, Java 11 settings pass: ${error}")
    endif()
endforeach()

# No toolchain file and no compiler: the build can only pack.
set(build ${WORK_DIR}/hello)
string(TIMESTAMP started "%s")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${root}/examples/hello -B ${build} -G ${GENERATOR}
        -DHELLO_CERTIFICATE=${PKI}/publisher.crt -DHELLO_KEY=${PKI}/publisher-locked.key
        -DHELLO_PASSWORD_FILE=${PKI}/password.txt
    RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the example does not configure with find_package(Zelt):\n${log}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --verbose
    RESULT_VARIABLE result OUTPUT_VARIABLE built ERROR_VARIABLE built)
string(TIMESTAMP finished "%s")
math(EXPR seconds "${finished} - ${started}")
message("${built}")
message(STATUS "the example was configured and built from the archive in ${seconds} s")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the example does not build with find_package(Zelt)")
endif()
file(READ ${build}/CMakeCache.txt cache)
if(built MATCHES "Building (C|CXX|RC) object|mingw32|windres|zelt_exejar_host|\\.cpp" OR cache MATCHES "CMAKE_CXX_COMPILER:")
    message(FATAL_ERROR "building the example from the archive compiled something of Zelt")
endif()
# Its installer too, by the archive's zelt-pack, signed.
find_program(OSSLSIGNCODE osslsigncode REQUIRED)
execute_process(COMMAND ${OSSLSIGNCODE} verify -CAfile ${PKI}/root.crt -in ${build}/Hello-1.2.0.0.msi
    RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the example's installer from the archive is missing or does not verify:\n${said}")
endif()

foreach(exe IN ITEMS Hello.exe Hello64.exe)
    foreach(side IN ITEMS archive source)
        set(folder ${build}/Hello)
        if(side STREQUAL source)
            set(folder ${SOURCE_BUILD}/Hello)
        endif()
        execute_process(COMMAND ${pack} --list ${folder}/${exe} RESULT_VARIABLE result OUTPUT_VARIABLE listing_${side}
            ERROR_VARIABLE error)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "zelt-pack --list ${folder}/${exe}: ${error}")
        endif()
    endforeach()
    if(NOT listing_archive STREQUAL listing_source)
        file(WRITE ${WORK_DIR}/${exe}.archive.txt "${listing_archive}")
        file(WRITE ${WORK_DIR}/${exe}.source.txt "${listing_source}")
        message(FATAL_ERROR "${exe}: its resources differ from the source build's: compare ${WORK_DIR}/${exe}.*.txt")
    endif()
    zelt_expect_listed(${pack} ${build}/Hello/${exe} "version ProductName: Hello" "download address: https://adoptium.net/"
        "icon group 1")
endforeach()

# A command-line program from the archive: CONSOLE packs the console twins,
# so both exes are console programs (Subsystem 3 in the PE header).
set(tool ${WORK_DIR}/tool)
file(MAKE_DIRECTORY ${tool})
file(WRITE ${tool}/CMakeLists.txt "cmake_minimum_required(VERSION 3.21)
project(Tool LANGUAGES NONE)
find_package(Zelt REQUIRED CONFIG PATHS ${root} NO_DEFAULT_PATH)
zelt_add_application(Tool ARCHITECTURES x86 x64 CONSOLE)
")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${tool} -B ${tool}/build -G ${GENERATOR}
    RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(result EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${tool}/build RESULT_VARIABLE result OUTPUT_VARIABLE log
        ERROR_VARIABLE log)
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "a CONSOLE application does not build from the archive:\n${log}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND}
        "-DEXECUTABLES=${tool}/build/Tool/Tool.exe=3;${tool}/build/Tool/Tool64.exe=3"
        -P ${CMAKE_CURRENT_LIST_DIR}/console_subsystem.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "a CONSOLE application from the archive is not a console program:\n${log}")
endif()

# An application of one's own from the archive: its jar, a dependency jar in
# lib/ that FILES copies beside the exe, and a Maven version. Without
# ARCHITECTURES it is the x64 exe alone; cmake --install takes the output
# folder whole; the settings check reads the class path's jars there, so a
# library built for a newer Java than "Minimum Version" admits, or a main
# class in none of its jars, fails the build with STRICT. The same without
# CMake: zelt-pack --ini.
find_program(javac javac REQUIRED)
set(deps ${WORK_DIR}/deps)
file(MAKE_DIRECTORY ${deps}/src/app ${deps}/src/dep)
file(WRITE ${deps}/src/app/Main.java "package app;\npublic class Main { public static void main(String[] a) { new dep.Util(); } }\n")
file(WRITE ${deps}/src/dep/Util.java "package dep;\npublic class Util {}\n")
# The class of `source` alone, compiled for Java `release`, as the jar `jar`.
function(deps_jar jar release source)
    get_filename_component(stem ${source} NAME_WE)
    set(classes ${deps}/classes/${stem}-${release})
    file(REMOVE_RECURSE ${classes})
    execute_process(COMMAND ${javac} --release ${release} -nowarn -implicit:none -d ${classes} -sourcepath ${deps}/src
            ${source}
        RESULT_VARIABLE result ERROR_VARIABLE error)
    file(GLOB_RECURSE class_files RELATIVE ${classes} ${classes}/*.class)
    get_filename_component(folder ${jar} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    if(result EQUAL 0)
        execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${jar} --format=zip ${class_files} WORKING_DIRECTORY ${classes}
            RESULT_VARIABLE result ERROR_VARIABLE error)
    endif()
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${jar} was not made: ${error}")
    endif()
endfunction()
set(ini "[Java Runtime Environment]\nMain Class=app.Main\nMinimum Version=1.8\nMaximum Version=any\n")
# Name|Class Path ("+" for ";")|what lib/dep.jar is built for|the app's jar
# appended (JAR) or on the class path (FILES)|"" or the error that fails the
# build
set(cases
    "Good|lib\\*.jar|8|JAR|"
    "Newer|lib\\*.jar|17|JAR|Newer.ini:3: error: dep/Util.class in lib\\dep.jar needs Java 17 (class-file version 61) but \"Minimum Version=1.8\" admits older runtimes"
    "NoMain|app.jar+lib\\*.jar|8|FILES|NoMain.ini:2: error: \"Main Class=app.Main\" is not on the class path: no \"app/Main.class\" in app.jar, lib\\dep.jar")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 class_path)
    string(REPLACE "+" ";" class_path "${class_path}")
    list(GET fields 2 release)
    list(GET fields 3 jar_place)
    list(GET fields 4 expected)
    set(project ${deps}/${name})
    file(REMOVE_RECURSE ${project})
    file(WRITE ${project}/${name}.ini "${ini}[Class Path]\nClass Path=${class_path}\n")
    deps_jar(${project}/lib/dep.jar ${release} ${deps}/src/dep/Util.java)
    if(jar_place STREQUAL "JAR")
        deps_jar(${project}/app.jar 8 ${deps}/src/app/Main.java)
        set(jar "JAR app.jar FILES lib/*.jar")
    else()
        # The application's jar beside the exe, without its main class.
        deps_jar(${project}/app.jar 8 ${deps}/src/dep/Util.java)
        set(jar "FILES app.jar lib/*.jar")
    endif()
    file(WRITE ${project}/CMakeLists.txt "cmake_minimum_required(VERSION 3.21)
project(${name} LANGUAGES NONE)
find_package(Zelt REQUIRED CONFIG PATHS ${root} NO_DEFAULT_PATH)
zelt_add_application(${name} VERSION 1.0.0-SNAPSHOT INI ${name}.ini ${jar} STRICT)
")
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build -G ${GENERATOR}
        RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${name} does not configure from the archive:\n${log}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${project}/build RESULT_VARIABLE result OUTPUT_VARIABLE log
        ERROR_VARIABLE log)
    string(FIND "${log}" "${project}/${expected}" found)
    if(expected STREQUAL "" AND NOT result EQUAL 0)
        message(FATAL_ERROR "${name} does not build from the archive:\n${log}")
    elseif(NOT expected STREQUAL "" AND (result EQUAL 0 OR found EQUAL -1))
        message(FATAL_ERROR "${name}: expected the build to fail with \"${expected}\":\n${log}")
    elseif(NOT expected STREQUAL "" AND EXISTS ${project}/build/${name}/${name}.exe)
        message(FATAL_ERROR "${name}: the check failed, but the exe was written")
    endif()
endforeach()

set(good ${deps}/Good)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${good}/build --prefix ${good}/installed
    RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Good does not install:\n${log}")
endif()
foreach(file IN ITEMS Good.exe Good.ini lib/dep.jar)
    if(NOT EXISTS ${good}/installed/${file})
        message(FATAL_ERROR "cmake --install did not install ${file} of Good:\n${log}")
    endif()
endforeach()
file(READ ${good}/installed/Good.exe header_at OFFSET 60 LIMIT 1 HEX)
math(EXPR header_at "0x${header_at}")
file(READ ${good}/installed/Good.exe machine OFFSET ${header_at} LIMIT 6 HEX)
if(NOT machine STREQUAL "504500006486" OR EXISTS ${good}/installed/Good64.exe)
    message(FATAL_ERROR "without ARCHITECTURES, Good is not the x64 exe alone (PE header ${machine})")
endif()
zelt_expect_listed(${pack} ${good}/installed/Good.exe "file version 1.0.0.0" "version FileVersion: 1.0.0.0"
    "version ProductVersion: 1.0.0-SNAPSHOT")

# Without CMake: the settings written beside the exe are checked with the
# jars of the folder it is written to.
set(dist ${deps}/dist)
file(REMOVE_RECURSE ${dist})
file(MAKE_DIRECTORY ${dist}/lib)
file(COPY_FILE ${deps}/Newer/lib/dep.jar ${dist}/lib/dep.jar)
set(packing ${pack} ${root}/bin/zelt64.exe ${dist}/Good64.exe --ini ${good}/Good.ini --jar ${good}/app.jar --strict)
execute_process(COMMAND ${packing} RESULT_VARIABLE result ERROR_VARIABLE error)
if(result EQUAL 0 OR NOT error MATCHES "lib\\\\dep.jar needs Java 17" OR EXISTS ${dist}/Good64.exe OR EXISTS ${dist}/Good64.ini)
    message(FATAL_ERROR "zelt-pack --ini --strict packed beside a jar for Java 17 (${result}): ${error}")
endif()
file(COPY_FILE ${good}/lib/dep.jar ${dist}/lib/dep.jar ONLY_IF_DIFFERENT)
execute_process(COMMAND ${packing} RESULT_VARIABLE result ERROR_VARIABLE error)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${good}/Good.ini ${dist}/Good64.ini RESULT_VARIABLE different)
if(NOT result EQUAL 0 OR NOT EXISTS ${dist}/Good64.exe OR different)
    message(FATAL_ERROR "zelt-pack --ini did not write Good64.exe and Good64.ini (${result}): ${error}")
endif()
message(STATUS "an application with a dependency jar was packed, checked and installed from the archive")
