# The release archive (scripts/release) as a user gets it: unpacked in a
# folder of its own, its sums checked, and examples/hello built in it with
# find_package(Zelt), signed as example_project.cmake signs the source
# build's. Nothing of Zelt may be compiled, and both exes must carry the same
# resources as the source build's (zelt-pack --list of each).
# Usage: cmake -DARCHIVE=... -DWORK_DIR=... -DSOURCE_BUILD=... -DPKI=... -DGENERATOR=... -P release_archive.cmake
cmake_minimum_required(VERSION 3.21)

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
    foreach(fact IN ITEMS "version ProductName: Hello" "download address: https://adoptium.net/" "icon group 1")
        string(FIND "${listing_archive}" "${fact}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${exe}: its resources do not hold \"${fact}\":\n${listing_archive}")
        endif()
    endforeach()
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
