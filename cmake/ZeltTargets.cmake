# Functions that make a launcher executable and its resources, so that an
# application (or a test) can build one with resources of its own. They work
# from this project and from one that adds it with add_subdirectory or
# FetchContent: every path of Zelt's own is found from this file's folder.

include(${CMAKE_CURRENT_LIST_DIR}/ZeltApplication.cmake)

# "1.2.3" -> "1,2,3,0", "1.0-SNAPSHOT" -> "1,0,0,0": the numeric form of a
# version record, from the version's leading numbers (zelt_four_part_version).
function(zelt_version_commas version out)
    zelt_four_part_version("${version}" four error)
    if(error)
        message(FATAL_ERROR "the version \"${version}\" ${error}")
    endif()
    string(REPLACE "." "," commas "${four}")
    set(${out} "${commas}" PARENT_SCOPE)
endfunction()

# zelt_add_resources(NAME [BUILTIN_SETTINGS file] [EXECUTION_LEVEL level]
#                    [ICON file.ico] [DOWNLOAD_URL url] [PRODUCT_NAME text]
#                    [VERSION a.b.c.d] [COMPANY text] [DESCRIPTION text]
#                    [COPYRIGHT text] [ORIGINAL_NAME file.exe])
# An object library with the launcher's resources; with BUILTIN_SETTINGS the
# file's bytes become the built-in settings (UTF-8 or UTF-16 LE with BOM).
# EXECUTION_LEVEL is what the manifest asks Windows for. Every argument left
# out takes the project's setting (ZELT_EXECUTION_LEVEL, ZELT_PRODUCT_NAME,
# ...); the icon is the tent.
function(zelt_add_resources name)
    cmake_parse_arguments(PARSE_ARGV 1 arg ""
        "BUILTIN_SETTINGS;EXECUTION_LEVEL;ICON;DOWNLOAD_URL;PRODUCT_NAME;VERSION;COMPANY;DESCRIPTION;COPYRIGHT;ORIGINAL_NAME"
        "")
    zelt_source_dir(zelt_root)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${name}.generated)
    foreach(setting IN ITEMS EXECUTION_LEVEL:ZELT_EXECUTION_LEVEL DOWNLOAD_URL:ZELT_JAVA_DOWNLOAD_URL
            PRODUCT_NAME:ZELT_PRODUCT_NAME VERSION:ZELT_PRODUCT_VERSION COMPANY:ZELT_COMPANY_NAME
            DESCRIPTION:ZELT_FILE_DESCRIPTION COPYRIGHT:ZELT_COPYRIGHT ORIGINAL_NAME:ZELT_EXE_NAME)
        string(REPLACE ":" ";" setting "${setting}")
        list(GET setting 0 argument)
        list(GET setting 1 default)
        if(NOT DEFINED arg_${argument})
            set(arg_${argument} "${${default}}")
        endif()
    endforeach()
    if(NOT arg_ORIGINAL_NAME MATCHES "\\.exe$")
        string(APPEND arg_ORIGINAL_NAME ".exe")
    endif()
    if(NOT arg_ICON)
        set(arg_ICON ${zelt_root}/res/zelt.ico)
    endif()
    if(NOT arg_EXECUTION_LEVEL IN_LIST ZELT_EXECUTION_LEVELS)
        message(FATAL_ERROR "EXECUTION_LEVEL of ${name} is \"${arg_EXECUTION_LEVEL}\"; "
            "it must be one of: ${ZELT_EXECUTION_LEVELS}")
    endif()

    # The resource compiler takes these texts inside double quotes.
    set(ZELT_MANIFEST_EXECUTION_LEVEL "${arg_EXECUTION_LEVEL}")
    set(ZELT_RC_ICON_FILE "${arg_ICON}")
    foreach(text IN ITEMS DOWNLOAD_URL PRODUCT_NAME VERSION COMPANY DESCRIPTION COPYRIGHT ORIGINAL_NAME)
        string(REPLACE "\\" "\\\\" escaped "${arg_${text}}")
        string(REPLACE "\"" "\"\"" ZELT_RC_${text} "${escaped}")
    endforeach()
    zelt_version_commas("${arg_VERSION}" ZELT_RC_VERSION_COMMAS)
    # Explorer shows the fixed numbers as the file version and the
    # ProductVersion text as the product version: the file's text matches
    # its numbers, the product's keeps the version as the project writes it.
    string(REPLACE "," "." ZELT_RC_FILE_VERSION "${ZELT_RC_VERSION_COMMAS}")

    set(manifest ${generated}/zelt.manifest)
    configure_file(${zelt_root}/res/zelt.manifest.in ${manifest} @ONLY)
    configure_file(${zelt_root}/res/zelt_version.rc.in ${generated}/zelt_version.rc @ONLY)
    set(ZELT_BUILTIN_SETTINGS_DEFINES "")
    set(ZELT_MANIFEST_FILE "${manifest}")
    set(settings_file "")
    if(arg_BUILTIN_SETTINGS)
        get_filename_component(settings_file "${arg_BUILTIN_SETTINGS}" ABSOLUTE BASE_DIR ${zelt_root})
        get_source_file_property(generated_settings "${settings_file}" GENERATED)
        if(NOT EXISTS "${settings_file}" AND NOT generated_settings)
            message(FATAL_ERROR "built-in settings file does not exist: ${settings_file}")
        endif()
        set(ZELT_BUILTIN_SETTINGS_DEFINES
            "#define ZELT_HAS_BUILTIN_SETTINGS 1\n#define ZELT_BUILTIN_SETTINGS_FILE \"${settings_file}\"")
    endif()
    configure_file(${zelt_root}/res/zelt_build.rc.h.in ${generated}/zelt_build.rc.h @ONLY)
    add_library(${name} OBJECT ${zelt_root}/res/zelt.rc)
    if(generated_settings)
        # Made by a custom command of this folder, which this target runs.
        target_sources(${name} PRIVATE ${settings_file})
    endif()
    # Marks it as a launcher's resources for zelt_add_launcher; the launcher reads the level from its manifest.
    set_target_properties(${name} PROPERTIES ZELT_EXECUTION_LEVEL "${arg_EXECUTION_LEVEL}")
    # The generated folder comes first: its zelt_version.rc is this launcher's.
    target_include_directories(${name} PRIVATE ${generated} ${zelt_root}/res)
    # The resource compiler reports no dependencies: a changed manifest (its
    # execution level), icon, version record or settings file would otherwise
    # never reach the exe. OBJECT_DEPENDS is a property of the source file in
    # this folder, so every resource target here rebuilds for any of them.
    set_property(SOURCE ${zelt_root}/res/zelt.rc APPEND PROPERTY OBJECT_DEPENDS
        ${manifest} ${arg_ICON} ${generated}/zelt_version.rc ${generated}/zelt_build.rc.h
        ${zelt_root}/res/resource_ids.h ${settings_file})
endfunction()

# zelt_add_launcher(NAME OUTPUT_NAME RESOURCES [CONSOLE])
# RESOURCES is a target made by zelt_add_resources. CONSOLE makes the console
# twin: the same launcher for the console subsystem, for command-line programs.
function(zelt_add_launcher name output_name resources)
    cmake_parse_arguments(PARSE_ARGV 3 arg "CONSOLE" "" "")
    zelt_source_dir(zelt_root)
    if(arg_CONSOLE)
        add_executable(${name} ${zelt_root}/src/core/main.cpp)
        target_compile_definitions(${name} PRIVATE ZELT_CONSOLE=1)
    else()
        add_executable(${name} WIN32 ${zelt_root}/src/core/main.cpp)
        target_compile_definitions(${name} PRIVATE ZELT_CONSOLE=0)
    endif()
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${output_name})
    target_compile_options(${name} PRIVATE ${ZELT_WARNINGS})
    # What Zelt's own folder sets for all its code, repeated here for an exe
    # made in an application's folder: the launcher's headers as the library
    # saw them, and no C/C++ runtime DLLs beside the exe.
    target_compile_definitions(${name} PRIVATE
        UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
    target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++
        -Wl,--gc-sections $<$<CONFIG:Release,MinSizeRel>:-s>)
    target_link_options(${name} PRIVATE -municode -Wl,--stack,1048576)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        # The full 4 GB of address space on 64-bit Windows, for larger heaps.
        target_link_options(${name} PRIVATE -Wl,--large-address-aware)
    endif()
    target_link_libraries(${name} PRIVATE zelt_shell ${resources})
    get_target_property(level ${resources} ZELT_EXECUTION_LEVEL)
    if(NOT level)
        message(FATAL_ERROR "zelt_add_launcher(${name}): ${resources} is no target of zelt_add_resources")
    endif()
endfunction()
