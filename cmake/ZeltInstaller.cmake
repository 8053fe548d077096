# zelt_add_installer: a Windows Installer package (MSI) of an application's
# output folder, built on this machine by zelt-pack --installer with wixl.
#
# zelt_add_installer(<name>
#     APPLICATION <app>            the name given to zelt_add_application
#     [OUTPUT file.msi]            default ${CMAKE_CURRENT_BINARY_DIR}/<app>-<version>.msi
#     [EXE name.exe]               the exe the shortcut starts (default: the x64 exe, else the x86 one)
#     [PRODUCT_NAME text] [COMPANY text] [VERSION a.b.c[.d]] [ICON file.ico]
#                                  default: the application's; the version must be an MSI's
#                                  (at most 255.255.65535)
#     [UPGRADE_CODE guid]          the same for every version; default: "Product Code" of the exe's INI
#     [DESCRIPTION text] [HELP_URL url] [UPDATE_URL url] [ABOUT_URL url]   the Apps & features entry
#     [DESKTOP_SHORTCUT]           a desktop shortcut beside the Start-menu one
#     [ASSOCIATIONS ext=text...]   documents .ext open with the exe ("%1"), described as text
#     [START_SERVICE]              a service application's service is started once installed
#     [SIGN ...])                  as zelt_add_application's, the MSI signed
#
# Makes the target <name>, built by default after the application: every file
# of the output folder installed per machine under Program Files\<company>\<product>.
# An exe with "Application Type=service" is installed as a service, as its
# [Service] keys say (no shortcut), stopped for an upgrade and removed with
# the product.

function(_zelt_installer_error name text)
    message(FATAL_ERROR "zelt_add_installer(${name}): ${text}")
endfunction()

function(zelt_add_installer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "DESKTOP_SHORTCUT;START_SERVICE"
        "APPLICATION;OUTPUT;EXE;PRODUCT_NAME;COMPANY;VERSION;ICON;UPGRADE_CODE;DESCRIPTION;HELP_URL;UPDATE_URL;ABOUT_URL"
        "ASSOCIATIONS;SIGN")
    if(arg_UNPARSED_ARGUMENTS)
        list(JOIN arg_UNPARSED_ARGUMENTS " " unknown)
        _zelt_installer_error(${name} "${unknown} is not an argument it knows")
    endif()
    foreach(argument IN LISTS arg_KEYWORDS_MISSING_VALUES)
        _zelt_installer_error(${name} "${argument} is given without a value")
    endforeach()
    if(NOT arg_APPLICATION OR NOT TARGET ${arg_APPLICATION})
        _zelt_installer_error(${name} "APPLICATION must name an application of zelt_add_application")
    endif()
    get_target_property(folder ${arg_APPLICATION} ZELT_OUTPUT_DIRECTORY)
    if(NOT folder)
        _zelt_installer_error(${name} "APPLICATION ${arg_APPLICATION} was not made by zelt_add_application")
    endif()
    foreach(value IN ITEMS EXE:ZELT_MAIN_EXE PRODUCT_NAME:ZELT_PRODUCT_NAME COMPANY:ZELT_COMPANY VERSION:ZELT_VERSION
            ICON:ZELT_ICON)
        string(REPLACE ":" ";" value "${value}")
        list(GET value 0 argument)
        list(GET value 1 property)
        if(NOT DEFINED arg_${argument})
            get_target_property(arg_${argument} ${arg_APPLICATION} ${property})
            if(NOT arg_${argument})
                unset(arg_${argument})
            endif()
        endif()
    endforeach()
    if(NOT DEFINED arg_COMPANY)
        _zelt_installer_error(${name} "COMPANY is needed (here or in zelt_add_application): it names the folder under Program Files")
    endif()
    if(NOT DEFINED arg_VERSION)
        _zelt_installer_error(${name} "VERSION is needed (here or in zelt_add_application)")
    endif()
    if(NOT arg_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+(\\.[0-9]+)?$")
        _zelt_installer_error(${name} "VERSION is \"${arg_VERSION}\"; an MSI's version is major.minor.build with an optional fourth number, at most 255.255.65535 (give VERSION here without the qualifier)")
    endif()
    if(NOT arg_OUTPUT)
        set(arg_OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${arg_APPLICATION}-${arg_VERSION}.msi)
    endif()
    get_filename_component(arg_OUTPUT "${arg_OUTPUT}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
    if(DEFINED arg_ICON)
        get_filename_component(arg_ICON "${arg_ICON}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()

    _zelt_flag_options(options PRODUCT_NAME:--product-name COMPANY:--company VERSION:--version ICON:--icon
        UPGRADE_CODE:--upgrade-code DESCRIPTION:--description HELP_URL:--help-url UPDATE_URL:--update-url
        ABOUT_URL:--about-url)
    list(PREPEND options --app-folder ${folder} --exe ${arg_EXE})
    if(arg_DESKTOP_SHORTCUT)
        list(APPEND options --desktop-shortcut)
    endif()
    if(arg_START_SERVICE)
        list(APPEND options --start-service)
    endif()
    foreach(association IN LISTS arg_ASSOCIATIONS)
        list(APPEND options --association "${association}")
    endforeach()
    _zelt_pack_program(pack pack_depends)
    find_program(ZELT_WIXL wixl)
    mark_as_advanced(ZELT_WIXL)
    if(NOT ZELT_WIXL)
        _zelt_installer_error(${name} "needs wixl, which is not installed; on Debian and Ubuntu: apt-get install wixl")
    endif()
    list(APPEND options --wixl ${ZELT_WIXL})

    set(written ${arg_OUTPUT})
    if(DEFINED arg_SIGN)
        _zelt_signing_arguments(${name} "${arg_SIGN}" arg_SIGN)
        get_filename_component(msi_name "${arg_OUTPUT}" NAME)
        set(written ${CMAKE_CURRENT_BINARY_DIR}/${name}.unsigned/${msi_name})
    endif()
    get_filename_component(written_folder "${written}" DIRECTORY)
    # The folder's files are known only once the application is built: the
    # package is made again on every build (wixl takes milliseconds for a
    # small application, seconds for a runtime).
    add_custom_target(${name}_package
        COMMAND ${CMAKE_COMMAND} -E make_directory ${written_folder}
        COMMAND ${pack} --installer ${options} ${written}
        BYPRODUCTS ${written}
        DEPENDS ${pack_depends}
        COMMENT "Building the installer ${written}"
        VERBATIM)
    add_dependencies(${name}_package ${arg_APPLICATION})
    if(TARGET zelt_pack_host)
        add_dependencies(${name}_package zelt_pack_host)
    endif()
    add_custom_target(${name} ALL DEPENDS ${arg_OUTPUT})
    if(DEFINED arg_SIGN)
        set(product "${arg_PRODUCT_NAME}")
        if(NOT product)
            set(product "${arg_APPLICATION}")
        endif()
        zelt_sign_executable(${name} MSI INPUT ${written} OUTPUT ${arg_OUTPUT} SIGN ${arg_SIGN} DESCRIPTION "${product}"
            DEPENDS ${name}_package)
    endif()
    add_dependencies(${name} ${name}_package)
endfunction()
