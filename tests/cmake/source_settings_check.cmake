# An application built from Zelt's source gets the settings check that
# packing from the release archive makes: its built-in settings, its INI, its
# jar and its download address reach zelt-pack --check; warnings leave the build going, with STRICT
# they fail it before any exe is written. Only the checks are built (the
# launcher is not compiled), with the zelt-pack that the example's source
# build made for the build machine.
# A bundled runtime (RUNTIME) is checked and copied into the output folder
# by its own target, again without the launcher.
# Usage: cmake -DZELT_SOURCE_DIR=... -DWORK_DIR=... -DPACK=... -DGENERATOR=... -DRUNTIME=folder
#              -P source_settings_check.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/case_table.cmake)

set(work ${WORK_DIR}/source_settings_check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/project/app)
set(project ${work}/project)
file(WRITE ${project}/sound.ini "[Java Runtime Environment]\nMain Class=app.Main\nMaximum Version=any\n")
file(WRITE ${project}/typo.ini "[Java Runtime Environment]\nMain Class=app.Main\nMaximum Version=any\n[Application]\nSingle Instance=true\n")
file(WRITE ${project}/eleven.ini "[Java Runtime Environment]\nMain Class=app.Main\nMinimum Version=11\nMaximum Version=any\n")
file(WRITE ${project}/builtin.ini "[Java Runtime Environment]\r\nMain Class=app.Missing\r\nMaximum Version=any\r\n")
file(WRITE ${project}/lf.ini "[Java Runtime Environment]\nMain Class=app.Main\nMaximum Version=any\n")
file(WRITE ${project}/app/Main.class "not read")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${project}/app.jar --format=zip app/Main.class WORKING_DIRECTORY ${project})
# The class path's jars are read in the output folder, where FILES are copied.
file(MAKE_DIRECTORY ${project}/lib)
file(COPY_FILE ${project}/app.jar ${project}/lib/app.jar)
file(WRITE ${project}/libs.ini "[Java Runtime Environment]\nMain Class=app.Main\nMaximum Version=any\n[Class Path]\nClass Path=lib\\*.jar\n")
file(WRITE ${project}/nomain.ini "[Java Runtime Environment]\nMain Class=app.Missing\nMaximum Version=any\n[Class Path]\nClass Path=lib\\*.jar\n")

# Name|arguments|the build succeeds (1) or fails (0)|what its output says
set(cases
    "Sound|INI sound.ini STRICT|1|"
    "Warned|INI typo.ini|1|typo.ini:5: warning: \"Single Instance=true\" never turns it on"
    "Failed|INI typo.ini STRICT|0|typo.ini:5: error: \"Single Instance=true\" never turns it on"
    "ElevenOnTheDefaultPage|INI eleven.ini STRICT|0|eleven.ini:3: error: \"Minimum Version=11\" asks for Java 11"
    "ElevenWithItsPage|INI eleven.ini DOWNLOAD_URL https://adoptium.net/ STRICT|1|"
    "FromBuiltInAndJar|BUILTIN_SETTINGS builtin.ini JAR app.jar STRICT|0|builtin.ini:2: error: \"Main Class=app.Missing\" is not in "
    "JarRunWithoutASetting|INI sound.ini JAR app.jar STRICT|1|"
    "LineFeedsInBuiltIn|BUILTIN_SETTINGS lf.ini STRICT|1|"
    "MainClassInFiles|INI libs.ini FILES lib/*.jar STRICT|1|"
    "MainClassNotInFiles|INI nomain.ini FILES lib/*.jar STRICT|0|nomain.ini:2: error: \"Main Class=app.Missing\" is not on the class path: no \"app/Missing.class\" in lib\\app.jar")
# The test runtime with the release file jlink writes, and one for Linux.
file(COPY ${RUNTIME}/ DESTINATION ${project}/runtime-17)
file(WRITE ${project}/runtime-17/release "JAVA_VERSION=\"17.0.9\"\n")
file(MAKE_DIRECTORY ${project}/runtime-linux/lib/server)
file(WRITE ${project}/runtime-linux/lib/server/libjvm.so "ELF")
file(WRITE ${project}/runtime-linux/release "JAVA_VERSION=\"17.0.9\"\nOS_NAME=\"Linux\"\n")
# Name|arguments|the runtime target succeeds (1) or fails (0)|what its output says
set(runtime_cases
    "Bundled|INI eleven.ini RUNTIME ${project}/runtime-17|1|"
    "BundledForLinux|INI sound.ini RUNTIME ${project}/runtime-linux|0|is a Java runtime for Linux, not for Windows")
set(calls "")
foreach(case IN LISTS cases runtime_cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 arguments)
    string(APPEND calls "zelt_add_application(${name} ARCHITECTURES x64 ${arguments})\n")
endforeach()
file(WRITE ${project}/CMakeLists.txt "cmake_minimum_required(VERSION 3.21)
project(Checked LANGUAGES NONE)
include(${ZELT_SOURCE_DIR}/cmake/ZeltTargets.cmake)
${calls}")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${work}/build -G ${GENERATOR} -DZELT_PACK_HOST_PROGRAM=${PACK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project does not configure:\n${output}")
endif()

foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 2 succeeds)
    list(GET fields 3 expected)
    # The whole application: a failed check stops it before the launcher's
    # own build begins, a passed one is not built past the check here.
    set(target ${name})
    if(succeeds)
        set(target ${name}_settings)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${work}/build --target ${target}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(FIND "${output}" "${project}/${expected}" found)
    set(problem "")
    if(succeeds AND NOT result EQUAL 0)
        set(problem "the build failed")
    elseif(NOT succeeds AND result EQUAL 0)
        set(problem "the build succeeded")
    elseif(expected STREQUAL "" AND output MATCHES "warning|error:")
        set(problem "the check found something")
    elseif(NOT expected STREQUAL "" AND found EQUAL -1)
        set(problem "no \"${expected}\"")
    elseif(NOT output MATCHES "Checking the settings of ${name}")
        set(problem "the check did not run")
    elseif(EXISTS ${work}/build/${name}/${name}.exe OR EXISTS ${work}/build/${name}_x64.build/CMakeCache.txt)
        set(problem "the exe was built")
    endif()
    if(problem)
        zelt_case_failed("${name}: ${problem}:\n${output}")
    endif()
endforeach()
# Java 11 on the launcher's default download page draws no warning with a
# bundled runtime: the dialog would show only for a damaged install.
foreach(case IN LISTS runtime_cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 2 succeeds)
    list(GET fields 3 expected)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${work}/build --target ${name}_runtime
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(problem "")
    if(succeeds AND NOT (result EQUAL 0 AND EXISTS ${work}/build/${name}/runtime/bin/server/jvm.dll))
        set(problem "the runtime was not copied")
    elseif(NOT succeeds AND (result EQUAL 0 OR EXISTS ${work}/build/${name}/runtime))
        set(problem "the runtime was taken")
    elseif(expected STREQUAL "" AND output MATCHES "warning|error:")
        set(problem "the check found something")
    elseif(NOT expected STREQUAL "" AND NOT output MATCHES "${expected}")
        set(problem "no \"${expected}\"")
    endif()
    if(problem)
        zelt_case_failed("${name}: ${problem}:\n${output}")
    endif()
endforeach()
zelt_cases_done("case(s) failed")
message(STATUS "the settings were checked as packing checks them")
