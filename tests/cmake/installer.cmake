# An application folder with the test runtime bundled, packed into MSI files
# by zelt-pack --installer and put through Wine's msiexec: installed, run from
# the install folder, upgraded, refused as a downgrade, removed. Wine puts
# per-machine Start-menu shortcuts in the user's folder, so the package's
# own tables are read back too (msiinfo), as Windows would act on them.
# A service application's MSI installs, starts, stops and removes its
# service (Wine's services.exe needs the persistent wineserver that
# scripts/with-wine keeps).
# Usage: cmake -DPACK=zelt-pack -DLAUNCHER=zelt64.exe -DRUNTIME=folder -DWINE=wine64 -DWORK_DIR=...
#              -DSIGN_STEP=ZeltSignStep.cmake -DSERVICE_PROBE=zelt_service_probe.exe -P installer.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/signing_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/wine_desktop.cmake)

set(work ${WORK_DIR}/installer)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(upgrade_code 6A3E1D0C-1111-4A5B-9C2D-0123456789AB)
if(NOT DEFINED ENV{WINEPREFIX})
    message(FATAL_ERROR "run under scripts/with-wine: msiexec needs a Wine prefix of the test's own")
endif()
set(drive_c $ENV{WINEPREFIX}/drive_c)
set(installed "${drive_c}/Program Files/Example Corp/My App")
set(failures "")

function(check condition_text)
    if(${ARGN})
        message(NOTICE "ok: ${condition_text}")
    else()
        list(APPEND failures "${condition_text}")
        set(failures "${failures}" PARENT_SCOPE)
        message(NOTICE "FAILED: ${condition_text}")
    endif()
endfunction()

function(run out_result out_output)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${out_result} "${result}" PARENT_SCOPE)
    set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

function(windows_path path out)
    string(REPLACE "/" "\\" path "${path}")
    set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

# The bundled runtime: the test runtime with the release file jlink writes.
set(runtime ${work}/runtime-17)
file(COPY ${RUNTIME}/ DESTINATION ${runtime})
file(WRITE ${runtime}/release "IMPLEMENTOR=\"Test\"\nJAVA_VERSION=\"17.0.9\"\n")

# The checks that fail the build, each with its text.
set(linux ${work}/runtime-linux)
file(MAKE_DIRECTORY ${linux}/lib/server)
file(WRITE ${linux}/lib/server/libjvm.so "ELF")
file(WRITE ${linux}/release "JAVA_VERSION=\"17.0.9\"\nOS_NAME=\"Linux\"\n")
set(no_release ${work}/runtime-no-release)
file(COPY ${RUNTIME}/ DESTINATION ${no_release})
file(WRITE ${work}/range.ini "[Java Runtime Environment]\nMinimum Version=21\nMaximum Version=any\n")
foreach(case IN ITEMS
        "${runtime}|x86||is built for x64, but the exe runs a runtime for x86"
        "${linux}|x64||is a Java runtime for Linux, not for Windows"
        "${no_release}|x64||has no release file"
        "${runtime}|x64|--builtin-settings,${work}/range.ini|is Java 17.0.9, which \"Minimum Version=21\" keeps out")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 folder)
    list(GET case 1 machine)
    list(GET case 2 settings)
    list(GET case 3 expected)
    string(REPLACE "," ";" settings "${settings}")
    run(result said ${PACK} --check ${settings} --runtime ${folder} --machine ${machine})
    string(FIND "${said}" "${expected}" at)
    check("a runtime that ${expected} fails the check with that text" result EQUAL 1 AND NOT at EQUAL -1)
endforeach()

# Versions 1.0 and 1.1 of an application folder: the exe runs the test
# runtime's program that reports its arguments.
file(WRITE ${work}/builtin.ini "[Java Runtime Environment]\nMain Class=zelt.test.Report\nMinimum Version=11\nMaximum Version=any\n[Class Path]\nClass Path=app.jar\n")
foreach(version IN ITEMS 1.0 1.1)
    set(app ${work}/app-${version})
    file(MAKE_DIRECTORY ${app}/lib/plugins)
    file(WRITE ${app}/lib/dep-${version}.jar "not read")
    # The test runtime plays the classes; the class path needs only a file.
    file(WRITE ${app}/app.jar "PK")
    file(WRITE ${app}/MyApp.ini "[Product Information]\nProduct Name=My App\nProduct Code={${upgrade_code}}\n")
    run(result said ${PACK} ${LAUNCHER} ${app}/MyApp.exe --builtin-settings ${work}/builtin.ini --runtime ${runtime}
        --company "Example Corp" --download-url https://adoptium.net/ --version ${version}.0)
    check("version ${version} packs with its runtime (${said})" result EQUAL 0 AND EXISTS ${app}/runtime/bin/server/jvm.dll)
    run(result said ${PACK} --installer --app-folder ${app} --exe MyApp.exe --company "Example Corp" --version ${version}.0
        --description "A test application" --help-url https://example.com/help --update-url https://example.com/update
        --association "myapp=My App Document" --desktop-shortcut ${work}/MyApp-${version}.msi)
    check("version ${version} makes its MSI (${said})" result EQUAL 0 AND EXISTS ${work}/MyApp-${version}.msi)
endforeach()

# Requests that would make a broken or unupgradable MSI fail at build time.
foreach(case IN ITEMS "--version,1.0.0-SNAPSHOT|is no MSI version" "--version,256.0.0|is no MSI version"
        "--association,.my app=Doc|is not one to associate" "--upgrade-code,not-a-guid|is no GUID"
        "--company,Example: Corp|which the installer cannot use there")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 options)
    list(GET case 1 expected)
    string(REPLACE "," ";" options "${options}")
    run(result said ${PACK} --installer --app-folder ${work}/app-1.0 --exe MyApp.exe --company "Example Corp"
        --version 1.0.0 ${options} ${work}/refused.msi)
    string(FIND "${said}" "${expected}" at)
    check("${options} is refused: ${expected}" NOT result EQUAL 0 AND NOT at EQUAL -1 AND NOT EXISTS ${work}/refused.msi)
endforeach()

# Signed as the exes are, then verified.
set(pki ${work}/pki)
zelt_throwaway_pki(${pki})
file(READ ${pki}/password.txt password)
run(result said ${CMAKE_COMMAND} -DINPUT=${work}/MyApp-1.0.msi -DOUTPUT=${work}/MyApp-1.0-signed.msi -DMSI=ON
    -DCERTIFICATE=${pki}/publisher.crt -DKEY=${pki}/publisher.key -DDESCRIPTION=MyApp -P ${SIGN_STEP})
check("the MSI signs (${said})" result EQUAL 0)
find_program(OSSLSIGNCODE osslsigncode REQUIRED)
run(result said ${OSSLSIGNCODE} verify -CAfile ${pki}/root.crt -in ${work}/MyApp-1.0-signed.msi)
check("the signed MSI verifies (${said})" result EQUAL 0)
get_filename_component(zelt_root ${SIGN_STEP}/../.. ABSOLUTE)
run(result said ${zelt_root}/scripts/sign --certificate ${pki}/publisher.crt --key ${pki}/publisher.key
    ${work}/MyApp-1.1.msi ${work}/MyApp-1.1-signed.msi)
run(verified said_too ${OSSLSIGNCODE} verify -CAfile ${pki}/root.crt -in ${work}/MyApp-1.1-signed.msi)
check("scripts/sign signs an MSI too (${said})" result EQUAL 0 AND verified EQUAL 0)

# The tables hold what was asked.
function(table msi name out)
    execute_process(COMMAND msiinfo export ${msi} ${name} OUTPUT_VARIABLE rows RESULT_VARIABLE result)
    set(${out} "${rows}" PARENT_SCOPE)
endfunction()
set(msi ${work}/MyApp-1.0-signed.msi)
table(${msi} Property properties)
string(REGEX MATCH "ProductCode\t({[0-9A-F-]+})" found "${properties}")
set(product_code ${CMAKE_MATCH_1})
check("Property: the upgrade code, ALLUSERS=1, the help link" properties MATCHES "UpgradeCode\t{${upgrade_code}}"
    AND properties MATCHES "ALLUSERS\t1" AND properties MATCHES "ARPHELPLINK\thttps://example.com/help")
table(${msi} Shortcut shortcuts)
check("Shortcut: one in the Start menu's folder and one on the desktop, each with its icon"
    shortcuts MATCHES "StartMenuShortcutLnk\tAppMenuDir\t[^\t]*My App\t" AND shortcuts MATCHES "DesktopFolder"
    AND shortcuts MATCHES "AppIcon.exe")
table(${msi} Registry registry)
check("Registry: .myapp and its open command with \"%1\"" registry MATCHES "\t\\.myapp\t\tMyApp\\.myapp"
    AND registry MATCHES "MyApp\\.myapp\\\\shell\\\\open\\\\command\t\t\"\\[#MainExe\\]\" \"%1\"")
table(${msi} Upgrade upgrades)
table(${msi} LaunchCondition conditions)
check("Upgrade and LaunchCondition: older versions removed, a newer one refused with its text"
    upgrades MATCHES "OLDERVERSIONFOUND" AND upgrades MATCHES "NEWERVERSIONFOUND"
    AND conditions MATCHES "NOT NEWERVERSIONFOUND\tA newer version of \\[ProductName\\] is already installed")
table(${msi} Component components)
check("Component: 64-bit components" components MATCHES "\t256\t" AND NOT components MATCHES "\t0\tMainExe")

# Installed.
function(msiexec out)
    run(result said ${WINE} msiexec ${ARGN} /qn)
    set(${out} "${result}" PARENT_SCOPE)
endfunction()
function(registry_value key name out)
    if(name STREQUAL "")
        run(result said ${WINE} reg query "${key}" /ve)
    else()
        run(result said ${WINE} reg query "${key}" /v "${name}")
    endif()
    set(${out} "${result}:${said}" PARENT_SCOPE)
endfunction()
windows_path(${msi} msi_path)
msiexec(result /i ${msi_path})
check("msiexec /i installs the signed 1.0" result EQUAL 0)
check("the files are under Program Files\\Example Corp\\My App"
    EXISTS "${installed}/MyApp.exe" AND EXISTS "${installed}/MyApp.ini" AND EXISTS "${installed}/lib/dep-1.0.jar"
    AND EXISTS "${installed}/runtime/bin/server/jvm.dll" AND EXISTS "${installed}/runtime/release"
    AND IS_DIRECTORY "${installed}/lib/plugins")
file(GLOB_RECURSE links "${drive_c}/users/*/My App.lnk")
list(LENGTH links link_count)
check("the Start-menu and desktop shortcuts are there (${links})" link_count EQUAL 2)
set(command_key "HKCR\\MyApp.myapp\\shell\\open\\command")
registry_value(${command_key} "" open_command)
check("HKCR holds the open command (${open_command})"
    open_command MATCHES "^0:.*\"C:\\\\Program Files\\\\Example Corp\\\\My App\\\\MyApp.exe\" \"%1\"")
set(entry "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${product_code}")
foreach(value IN ITEMS "DisplayName|My App" "DisplayVersion|1.0.0" "Publisher|Example Corp"
        "HelpLink|https://example.com/help" "URLUpdateInfo|https://example.com/update")
    string(REPLACE "|" ";" value "${value}")
    list(GET value 0 name)
    list(GET value 1 expected)
    registry_value(${entry} ${name} said)
    check("the uninstall entry's ${name} is ${expected}" said MATCHES "^0:.*REG_SZ +${expected}")
endforeach()

# The installed exe, started by the association's command from another
# folder, runs its program on the bundled runtime with the document.
# The test runtime reports texts as UTF-16 code units in hex.
function(reported_text text out)
    string(HEX "${text}" hex)
    string(TOUPPER "${hex}" hex)
    string(REGEX REPLACE "(..)" "00\\1" hex "${hex}")
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()
set(report ${work}/report.txt)
windows_path(${report} report_path)
set(document "C:\\docs\\a b.myapp")
string(REGEX MATCH "REG_SZ +\"([^\"]+)\" \"%1\"" found "${open_command}")
set(exe "${CMAKE_MATCH_1}")
run(result said ${CMAKE_COMMAND} -E env ZELT_TESTJVM_REPORT=${report_path} ${WINE} "${exe}" "${document}"
    WORKING_DIRECTORY ${work})
file(READ ${report} reported)
reported_text("${document}" document_units)
reported_text("C:\\Program Files\\Example Corp\\My App\\runtime" home_units)
check("the association's command (${exe} \"%1\") reaches main with the document"
    result EQUAL 0 AND reported MATCHES "main.class=zelt/test/Report" AND reported MATCHES "arg.0=${document_units}\n")
check("it runs on the bundled runtime from another working folder" reported MATCHES "env.ZELT_JVM_HOME=${home_units}\n")

# 1.0 -> 1.1: one product, the new files.
windows_path(${work}/MyApp-1.1.msi msi11)
msiexec(result /i ${msi11})
check("1.1 installs over 1.0" result EQUAL 0)
check("1.1's files replace 1.0's" EXISTS "${installed}/lib/dep-1.1.jar" AND NOT EXISTS "${installed}/lib/dep-1.0.jar")
run(result said ${WINE} reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s)
string(REGEX MATCHALL "DisplayName[ \t]+REG_SZ[ \t]+My App" names "${said}")
list(LENGTH names products)
check("one product is registered (${products})" products EQUAL 1)

# 1.1 -> 1.0: refused, 1.1 stays.
msiexec(result /i ${msi_path})
check("1.0 over 1.1 is refused (${result})" NOT result EQUAL 0)
check("1.1 stays" EXISTS "${installed}/lib/dep-1.1.jar")

# Removed: nothing is left.
msiexec(result /x ${msi11})
check("msiexec /x removes it" result EQUAL 0)
file(GLOB_RECURSE links "${drive_c}/users/*/My App.lnk")
check("no file or folder is left" NOT EXISTS "${drive_c}/Program Files/Example Corp")
check("no shortcut is left (${links})" NOT links)
registry_value(${command_key} "" open_command)
check("no association is left" NOT open_command MATCHES "^0:")
run(result said ${WINE} reg query "HKLM\\Software\\Example Corp")
check("no key of the product is left" NOT result EQUAL 0)
run(result said ${WINE} reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s)
check("no uninstall entry is left" NOT said MATCHES "My App")

# A service application, "Application Type=service" built into its exe: its
# MSI installs the service from the [Service] keys and their defaults, as
# --install-service does, and starts it.
set(service_app ${work}/service-app)
set(service_name ZeltMsiService)
set(service_installed "${drive_c}/Program Files/Example Corp/My Service")
file(MAKE_DIRECTORY ${service_app})
file(WRITE ${service_app}/app.jar "PK")
windows_path(${work}/service-report.txt service_report)
set(service_hook ${work}/service-hook.txt)
windows_path(${service_hook} service_hook_path)
file(WRITE ${work}/service-builtin.ini "[Java Runtime Environment]\nMain Class=zelt.test.Linger\nMinimum Version=11\n"
    "Maximum Version=any\n[Class Path]\nClass Path=app.jar\n[Application]\nApplication Type=service\n")
string(CONCAT service_ini "[Product Information]\nProduct Name=My Service\nProduct Code={6A3E1D0C-2222-4A5B-9C2D-0123456789AB}\n"
    "[Java Runtime Environment]\nVirtual Machine Parameters=-Dzelt.test.lingerMs=600000 -Dzelt.test.report=${service_report}"
    " -Dzelt.test.shutdownHookFile=${service_hook_path}\n[Service]\nService Name=${service_name}\nDescription=Answers requests\n")
file(WRITE ${service_app}/MyService.ini "${service_ini}Start Type=demand\n")
run(result said ${PACK} ${LAUNCHER} ${service_app}/MyService.exe --builtin-settings ${work}/service-builtin.ini
    --runtime ${runtime} --company "Example Corp" --download-url https://adoptium.net/ --version 2.0.0)
check("the service packs with its runtime (${said})" result EQUAL 0)
set(service_msi ${work}/MyService-2.0.msi)
run(result said ${PACK} --installer --app-folder ${service_app} --exe MyService.exe --company "Example Corp" --version 2.0.0
    --start-service ${service_msi})
check("the service's MSI is made, naming the recovery it cannot hold (${said})"
    result EQUAL 0 AND said MATCHES "without its recovery")

# What the MSI cannot do for a service fails the build.
file(COPY ${service_app}/ DESTINATION ${work}/service-delayed)
file(WRITE ${work}/service-delayed/MyService.ini "${service_ini}Start Type=delayed\n")
foreach(case IN ITEMS "service-delayed||\"Start Type=delayed\" cannot be installed by the MSI"
        "service-app|--desktop-shortcut|a service gets no desktop shortcut"
        "app-1.0|--start-service|MyApp.exe is no service")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 folder)
    list(GET case 1 option)
    list(GET case 2 expected)
    set(exe MyService.exe)
    if(folder STREQUAL "app-1.0")
        set(exe MyApp.exe)
    endif()
    run(result said ${PACK} --installer --app-folder ${work}/${folder} --exe ${exe} --company "Example Corp"
        --version 2.0.0 ${option} ${work}/refused.msi)
    string(FIND "${said}" "${expected}" at)
    check("${folder} ${option} is refused: ${expected}" NOT result EQUAL 0 AND NOT at EQUAL -1 AND NOT EXISTS ${work}/refused.msi)
endforeach()

# Its tables: the service started on demand as LocalSystem (no account
# given), the display name from "Product Name"; started at install, stopped
# for an upgrade and the removal, removed with the product (163 = 1 + 2 + 32
# + 128); its event-log source; no shortcut.
table(${service_msi} ServiceInstall installs)
check("ServiceInstall: ${service_name}, \"My Service\", own process, on demand, LocalSystem, its description (${installs})"
    installs MATCHES "AppService\t${service_name}\tMy Service\t16\t3\t1\t\t\t\t\t\tC[0-9A-F]+\tAnswers requests")
table(${service_msi} ServiceControl controls)
check("ServiceControl: started at install, stopped at install and removal, removed at removal (${controls})"
    controls MATCHES "AppServiceControl\t${service_name}\t163\t\t1\t")
table(${service_msi} Registry service_registry)
check("Registry: the event-log source with the exe's message table"
    service_registry MATCHES "EventLog\\\\Application\\\\${service_name}\tEventMessageFile\t\\[#MainExe\\]")
table(${service_msi} Shortcut service_shortcuts)
check("Shortcut: none for a service" NOT service_shortcuts MATCHES "Lnk\t")

# Installed and running, as the manager shows it; stopped through the
# program's shutdown hook, started again, and stopped and removed with the
# product.
function(probe out command)
    run(result said ${WINE} ${SERVICE_PROBE} ${command} ${service_name})
    set(${out} "${result}:${said}" PARENT_SCOPE)
endfunction()
windows_path(${service_msi} service_msi_path)
msiexec(result /i ${service_msi_path})
check("msiexec /i installs the service's MSI (${result})" result EQUAL 0)
probe(state running)
check("the service runs once installed (${state})" state MATCHES "^0:state=4 ")
probe(config config)
check("the manager holds its command, names, start type and account (${config})"
    config MATCHES "command=\"?C:\\\\Program Files\\\\Example Corp\\\\My Service\\\\MyService.exe"
    AND config MATCHES "display=My Service\n" AND config MATCHES "start=3\n" AND config MATCHES "account=LocalSystem\n"
    AND config MATCHES "description=Answers requests\n")
set(source_key "HKLM\\SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\${service_name}")
registry_value(${source_key} EventMessageFile said)
check("its event-log source names the exe (${said})" said MATCHES "^0:.*My Service\\\\MyService.exe")
probe(state stop)
file(READ ${service_hook} hook)
check("a stop ends it through the shutdown hook with code 0 (${state})" state MATCHES "^0:state=1 exit=0" AND hook MATCHES "shutdown=exit 0")
# The stop waited for the process to end: its report is whole.
file(READ ${work}/service-report.txt reported)
reported_text("C:\\Program Files\\Example Corp\\My Service\\runtime" service_home_units)
check("it runs its program on the bundled runtime" reported MATCHES "main.class=zelt/test/Linger"
    AND reported MATCHES "env.ZELT_JVM_HOME=${service_home_units}\n")
file(REMOVE ${service_hook})
probe(state start)
check("it starts again (${state})" state MATCHES "^0:state=4 ")
msiexec(result /x ${service_msi_path})
check("msiexec /x removes the service's MSI (${result})" result EQUAL 0)
check("the removal stopped the service through its shutdown hook first" EXISTS ${service_hook})
probe(state query)
check("the service is gone (${state})" state MATCHES "^1:missing")
registry_value(${source_key} EventMessageFile said)
check("its event-log source is gone" NOT said MATCHES "^0:")
check("its files are gone" NOT EXISTS "${service_installed}")

zelt_restore_desktop()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "the installer falls short:\n  ${text}")
endif()
