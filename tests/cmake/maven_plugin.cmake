# The Maven plugin of the unpacked release archive as a user takes it:
# installed with mvn install:install-file, then the archive's
# examples/maven-hello built with mvn package, offline, against Debian's
# repository (SETTINGS). The application folder holds the exe, its settings
# file and lib/; the exe carries the POM's version and runs its main class
# under Wine on the test runtime; a wrong main class, or a dependency built
# for a newer Java than the settings admit, fails the build with the
# settings check's text; the same build writes the MSI, whose tables hold
# what the POM asks, and refuses a version with a qualifier; a runtime that
# zelt-pack's checks refuse fails the build; signed with a throwaway
# certificate (PKI) both exes of a pair and the MSI verify, and the MSI
# installs with Wine's msiexec an exe that runs on its bundled runtime;
# another build machine is refused at once.
# Usage: cmake -DROOT=<unpacked archive> -DWORK_DIR=... -DSETTINGS=... -DPKI=... -DRUNTIME=... -DWINE=...
#              -DARCHIVE_EXE=<the archive example's Hello64.exe> -P maven_plugin.cmake
# under scripts/with-wine (msiexec needs a Wine prefix of the test's own).
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/signing_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/wine_desktop.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/build_tool_support.cmake)
find_program(mvn mvn REQUIRED)
find_program(javac javac REQUIRED)
find_program(msiinfo msiinfo REQUIRED)
find_program(osslsigncode osslsigncode REQUIRED)
if(NOT DEFINED ENV{WINEPREFIX})
    message(FATAL_ERROR "run under scripts/with-wine: msiexec needs a Wine prefix of the test's own")
endif()

file(STRINGS ${ROOT}/VERSION version)
set(pack ${ROOT}/tools/linux-x86_64/zelt-pack)
# Kept from run to run, so that only the first copies Debian's repository.
set(m2 ${WORK_DIR}/m2)

# Runs Maven in `folder`; `out` gets what it printed, `code` its exit code.
# -o with file:// allowed fills a new local repository from Debian's and
# reaches nothing else.
function(run_maven folder out code)
    zelt_timed_build(${folder} log result ${mvn} -s ${SETTINGS} -Dmaven.repo.local=${m2} -B -ntp -o
        -Daether.offline.protocols=file ${ARGN})
    set(${out} "${log}" PARENT_SCOPE)
    set(${code} ${result} PARENT_SCOPE)
endfunction()

# The archive's sample, fresh in WORK_DIR/`name`, its POM changed by `edit`
# (a CODE block) if one is given.
function(fresh_sample name)
    set(folder ${WORK_DIR}/${name})
    file(REMOVE_RECURSE ${folder})
    file(COPY ${ROOT}/examples/maven-hello/ DESTINATION ${folder})
endfunction()

# Fails unless the build of `folder` with `ARGN` failed with each text of
# `expected` (a list) in its log, and wrote no exe.
function(expect_refused folder expected)
    expect_failed(${folder} "${expected}" ${ARGN})
    if(EXISTS ${folder}/target/Hello/Hello.exe OR EXISTS ${folder}/target/Hello/Hello.ini)
        message(FATAL_ERROR "mvn package ${ARGN} failed the check, yet wrote the exe or its settings:\n${log}")
    endif()
endfunction()

# Fails unless the build of `folder` with `ARGN` failed with each text of
# `expected` (a list) in its log.
function(expect_failed folder expected)
    run_maven(${folder} log code package ${ARGN})
    foreach(text IN LISTS expected)
        string(FIND "${log}" "${text}" at)
        if(at EQUAL -1 OR code EQUAL 0)
            message(FATAL_ERROR "mvn package ${ARGN} did not fail with \"${text}\" (exit code ${code}):\n${log}")
        endif()
    endforeach()
endfunction()

# Fails unless the table `name` of the MSI `msi` holds each row of ARGN (a
# regular expression; the columns are tab-separated).
function(expect_rows msi name)
    execute_process(COMMAND ${msiinfo} export ${msi} ${name} RESULT_VARIABLE result OUTPUT_VARIABLE rows ERROR_VARIABLE rows)
    foreach(row IN LISTS ARGN)
        if(NOT result EQUAL 0 OR NOT "\n${rows}\n" MATCHES "\n${row}\n")
            message(FATAL_ERROR "${msi}: its ${name} table has no row \"${row}\":\n${rows}")
        endif()
    endforeach()
endfunction()

file(MAKE_DIRECTORY ${WORK_DIR})
run_maven(${WORK_DIR} log code install:install-file -Dfile=${ROOT}/maven/zelt-maven-plugin-${version}.jar
    -DpomFile=${ROOT}/maven/zelt-maven-plugin-${version}.pom)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the archive's plugin does not install:\n${log}")
endif()

# The sample as it is: x64, a console program.
fresh_sample(hello)
set(hello ${WORK_DIR}/hello)
set(app ${hello}/target/Hello)
run_maven(${hello} log code package)
if(NOT code EQUAL 0 OR NOT log MATCHES "zelt-maven-plugin:${version}:exe \\(default\\) @ hello")
    message(FATAL_ERROR "examples/maven-hello does not build:\n${log}")
endif()
zelt_expect_files(${app} Hello.exe Hello.ini lib/commons-lang3-3.12.0.jar)
# Compared as bytes: file(READ) drops carriage returns.
file(READ ${app}/Hello.ini ini HEX)
string(CONCAT expected_ini "[Java Runtime Environment]\r\nMain Class=hello.Main\r\nMinimum Version=11\r\n"
    "Maximum Version=any\r\n\r\n[Class Path]\r\nClass Path=lib\\commons-lang3-3.12.0.jar\r\n")
string(HEX "${expected_ini}" expected_hex)
if(NOT ini STREQUAL expected_hex)
    file(READ ${app}/Hello.ini ini)
    message(FATAL_ERROR "Hello.ini is not the settings the POM gives:\n${ini}")
endif()
zelt_expect_listed(${pack} ${app}/Hello.exe "file version 1.2.0.0" "version ProductVersion: 1.2.0-SNAPSHOT"
    "version ProductName: Hello" "version CompanyName: Example Company" "version FileDescription: Hello"
    "version LegalCopyright: Copyright 2026 Example Company" "version OriginalFilename: Hello.exe"
    "download address: https://adoptium.net/")
# The icon is the sample's hello.ico, as that of the archive's CMake example.
foreach(exe IN ITEMS ${app}/Hello.exe ${ARCHIVE_EXE})
    execute_process(COMMAND ${pack} --list ${exe} OUTPUT_VARIABLE listing)
    string(REGEX MATCH "icon group 1\n(  image [^\n]*\n)+" icon_${exe} "${listing}")
endforeach()
if(NOT icon_${app}/Hello.exe OR NOT icon_${app}/Hello.exe STREQUAL icon_${ARCHIVE_EXE})
    message(FATAL_ERROR "Hello.exe does not carry hello.ico:\n${icon_${app}/Hello.exe}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} "-DEXECUTABLES=${app}/Hello.exe=3" -P ${CMAKE_CURRENT_LIST_DIR}/console_subsystem.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "<console>true</console> did not make a console program:\n${output}")
endif()
zelt_expect_runs(${app} Hello.exe ${WINE} ${RUNTIME} hello.Main lib/commons-lang3-3.12.0.jar)

# The MSI of the same build: what the POM names, the Start-menu shortcut and
# the association.
set(msi ${hello}/target/Hello-1.2.0.msi)
if(NOT log MATCHES "zelt-maven-plugin:${version}:msi \\(default\\) @ hello" OR NOT EXISTS ${msi})
    message(FATAL_ERROR "examples/maven-hello wrote no Hello-1.2.0.msi:\n${log}")
endif()
expect_rows(${msi} Property "ProductName\tHello" "Manufacturer\tExample Company" "ProductVersion\t1\\.2\\.0"
    "UpgradeCode\t{0E0C9D1A-5B4F-4C1E-9E37-2D6A8B1F4C70}" "ARPCOMMENTS\tSays hello"
    "ARPHELPLINK\thttps://example\\.com/hello/help" "ARPURLINFOABOUT\thttps://example\\.com/hello" "ALLUSERS\t1")
expect_rows(${msi} Shortcut "StartMenuShortcutLnk\tAppMenuDir\tHello\t[^\t]+\t\\[#MainExe\\]\t\tSays hello\t[^\n]*")
expect_rows(${msi} Registry "[^\t]+\t0\tHello\\.hello\\\\shell\\\\open\\\\command\t\t\"\\[#MainExe\\]\" \"%1\"\t[^\n]*")

# A main class that is in none of the jars.
expect_refused(${hello} "[ERROR] ${hello}/target/zelt-maven-plugin/Hello.ini:2: error: \"Main Class=hello.Nope\" is not on the class path: no \"hello/Nope.class\" in ${hello}/target/hello-1.2.0-SNAPSHOT.jar, lib\\commons-lang3-3.12.0.jar"
    -Dzelt.mainClass=hello.Nope)

# A dependency built for Java 17, where the settings admit Java 11.
set(newer ${WORK_DIR}/newer)
file(REMOVE_RECURSE ${newer})
file(WRITE ${newer}/src/newer/Newer.java "package newer;\npublic class Newer {}\n")
execute_process(COMMAND ${javac} --release 17 -d ${newer}/classes ${newer}/src/newer/Newer.java RESULT_VARIABLE result)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${newer}/newer-1.0.jar --format=zip newer WORKING_DIRECTORY ${newer}/classes)
run_maven(${newer} log code install:install-file -Dfile=${newer}/newer-1.0.jar -DgroupId=com.example -DartifactId=newer
    -Dversion=1.0 -Dpackaging=jar)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the Java 17 jar does not install:\n${log}")
endif()
fresh_sample(hello-newer)
file(READ ${WORK_DIR}/hello-newer/pom.xml pom)
string(REPLACE "  </dependencies>" "    <dependency><groupId>com.example</groupId><artifactId>newer</artifactId><version>1.0</version></dependency>\n  </dependencies>"
    pom "${pom}")
file(WRITE ${WORK_DIR}/hello-newer/pom.xml "${pom}")
expect_refused(${WORK_DIR}/hello-newer "Hello.ini:3: error: newer/Newer.class in lib\\newer-1.0.jar needs Java 17 (class-file version 61) but \"Minimum Version=11\" admits older runtimes")

# Another build machine is refused before anything is done, naming it.
expect_refused(${hello} "not for Linux aarch64: build on one of those" -Dos.arch=aarch64)

# A runtime that zelt-pack's checks refuse: the test runtime has no release file.
expect_refused(${hello} "${RUNTIME} has no release file" -Dzelt.runtime=${RUNTIME})

# An MSI's version has no qualifier: without <installerVersion> the POM's
# 1.2.0-SNAPSHOT is refused, naming the setting.
fresh_sample(hello-snapshot)
file(READ ${WORK_DIR}/hello-snapshot/pom.xml pom)
string(REGEX REPLACE "\n *<installerVersion>[^\n]*" "" pom "${pom}")
file(WRITE ${WORK_DIR}/hello-snapshot/pom.xml "${pom}")
expect_failed(${WORK_DIR}/hello-snapshot
    "the version \"1.2.0-SNAPSHOT\" is no installer's version;set <installerVersion>1.2.0</installerVersion>")
file(GLOB written ${WORK_DIR}/hello-snapshot/target/*.msi)
if(written)
    message(FATAL_ERROR "a refused installer version left ${written}")
endif()

# Both processors, signed with the key's password in the environment, the
# test runtime bundled (with the release file jlink writes): each exe and
# the MSI verify, each exe runs its jar on that runtime; the password is
# nowhere in the log.
set(runtime ${WORK_DIR}/runtime-17)
file(REMOVE_RECURSE ${runtime})
file(COPY ${RUNTIME}/ DESTINATION ${runtime})
file(WRITE ${runtime}/release "IMPLEMENTOR=\"Test\"\nJAVA_VERSION=\"17.0.9\"\n")
file(STRINGS ${PKI}/password.txt password LIMIT_COUNT 1)
set(ENV{ZELT_TEST_SIGNING_PASSWORD} "${password}")
file(REMOVE_RECURSE ${app}/jre)
run_maven(${hello} log code package -Dzelt.architectures=x86,x64 -Dzelt.certificate=${PKI}/publisher.crt
    -Dzelt.key=${PKI}/publisher-locked.key -Dzelt.passwordEnv=ZELT_TEST_SIGNING_PASSWORD -Dzelt.runtime=${runtime}
    -Dzelt.desktopShortcut=true)
string(FIND "${log}" "${password}" shown)
if(NOT code EQUAL 0 OR NOT shown EQUAL -1)
    message(FATAL_ERROR "the sample does not build signed, or shows the password (at ${shown}):\n${log}")
endif()
zelt_expect_files(${app} Hello.exe Hello.ini Hello64.exe Hello64.ini lib/commons-lang3-3.12.0.jar)
foreach(exe IN ITEMS Hello.exe Hello64.exe)
    zelt_expect_signed(${app}/${exe} ${PKI} ${ROOT}/tools/linux-x86_64/zelt-exejar)
    # The pair's built-in settings name each one's twin.
    zelt_expect_listed(${pack} ${app}/${exe} "built-in settings: ")
endforeach()
execute_process(COMMAND ${pack} --list ${app}/Hello.exe OUTPUT_VARIABLE listing)
if(listing MATCHES "built-in settings: none")
    message(FATAL_ERROR "Hello.exe of a pair carries no built-in settings:\n${listing}")
endif()
if(NOT EXISTS ${app}/runtime/bin/server/jvm.dll OR NOT EXISTS ${app}/runtime/release)
    message(FATAL_ERROR "<runtime> did not bundle the test runtime as runtime/")
endif()
zelt_expect_runs(${app} Hello64.exe ${WINE} bundled hello.Main lib/commons-lang3-3.12.0.jar)
execute_process(COMMAND ${osslsigncode} verify -CAfile ${PKI}/root.crt -in ${msi} RESULT_VARIABLE result
    OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the signed ${msi} does not verify:\n${said}")
endif()
expect_rows(${msi} Shortcut "DesktopShortcut[^\t]*\tDesktopFolder\tHello\t[^\n]*")

# Installed by Wine's msiexec: the x64 exe of the pair runs from the install
# folder on the runtime installed beside it; removed, nothing is left.
string(REPLACE "/" "\\" msi_path "Z:${msi}")
set(installed "$ENV{WINEPREFIX}/drive_c/Program Files/Example Company/Hello")
execute_process(COMMAND ${WINE} msiexec /i ${msi_path} /qn RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT result EQUAL 0 OR NOT EXISTS "${installed}/Hello64.exe" OR NOT EXISTS "${installed}/runtime/bin/server/jvm.dll")
    message(FATAL_ERROR "msiexec /i ${msi_path} (exit code ${result}) did not install Hello:\n${said}")
endif()
zelt_expect_runs("${installed}" Hello64.exe ${WINE} bundled hello.Main lib/commons-lang3-3.12.0.jar)
file(REMOVE "${installed}/../report.txt")
execute_process(COMMAND ${WINE} msiexec /x ${msi_path} /qn RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT result EQUAL 0 OR EXISTS "${installed}")
    message(FATAL_ERROR "msiexec /x ${msi_path} (exit code ${result}) left ${installed}:\n${said}")
endif()
zelt_restore_desktop()
