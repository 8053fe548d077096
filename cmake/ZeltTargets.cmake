# Functions that make a launcher executable and its resources, so that an
# application (or a test) can build one with resources of its own.

set(ZELT_EXECUTION_LEVELS asInvoker highestAvailable requireAdministrator)

# zelt_add_resources(NAME [BUILTIN_SETTINGS file] [EXECUTION_LEVEL level])
# An object library with the launcher's resources; with BUILTIN_SETTINGS the
# file's bytes become the built-in settings (UTF-8 or UTF-16 LE with BOM).
# EXECUTION_LEVEL is what the manifest asks Windows for (default:
# ZELT_EXECUTION_LEVEL).
function(zelt_add_resources name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "BUILTIN_SETTINGS;EXECUTION_LEVEL" "")
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${name}.generated)
    set(ZELT_MANIFEST_EXECUTION_LEVEL "${ZELT_EXECUTION_LEVEL}")
    if(arg_EXECUTION_LEVEL)
        set(ZELT_MANIFEST_EXECUTION_LEVEL "${arg_EXECUTION_LEVEL}")
    endif()
    if(NOT ZELT_MANIFEST_EXECUTION_LEVEL IN_LIST ZELT_EXECUTION_LEVELS)
        message(FATAL_ERROR "EXECUTION_LEVEL of ${name} is \"${ZELT_MANIFEST_EXECUTION_LEVEL}\"; "
            "it must be one of: ${ZELT_EXECUTION_LEVELS}")
    endif()
    set(manifest ${generated}/zelt.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/res/zelt.manifest.in ${manifest} @ONLY)
    set(ZELT_BUILTIN_SETTINGS_DEFINES "")
    set(ZELT_MANIFEST_FILE "${manifest}")
    set(settings_file "")
    if(arg_BUILTIN_SETTINGS)
        get_filename_component(settings_file "${arg_BUILTIN_SETTINGS}" ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
        if(NOT EXISTS "${settings_file}")
            message(FATAL_ERROR "built-in settings file does not exist: ${settings_file}")
        endif()
        set(ZELT_BUILTIN_SETTINGS_DEFINES
            "#define ZELT_HAS_BUILTIN_SETTINGS 1\n#define ZELT_BUILTIN_SETTINGS_FILE \"${settings_file}\"")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/res/zelt_build.rc.h.in ${generated}/zelt_build.rc.h @ONLY)
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/res/zelt.rc)
    target_include_directories(${name} PRIVATE ${generated} ${PROJECT_SOURCE_DIR}/res ${PROJECT_BINARY_DIR}/res)
    set_property(TARGET ${name} APPEND PROPERTY OBJECT_DEPENDS
        ${manifest} ${PROJECT_SOURCE_DIR}/res/zelt.ico
        ${PROJECT_SOURCE_DIR}/res/resource_ids.h ${PROJECT_BINARY_DIR}/res/zelt_version.rc ${settings_file})
endfunction()

# zelt_add_launcher(NAME OUTPUT_NAME RESOURCES)
function(zelt_add_launcher name output_name resources)
    add_executable(${name} WIN32 ${PROJECT_SOURCE_DIR}/src/core/main.cpp)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${output_name})
    target_compile_options(${name} PRIVATE ${ZELT_WARNINGS})
    target_link_options(${name} PRIVATE -municode -Wl,--stack,1048576)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        # The full 4 GB of address space on 64-bit Windows, for larger heaps.
        target_link_options(${name} PRIVATE -Wl,--large-address-aware)
    endif()
    target_link_libraries(${name} PRIVATE zelt_shell ${resources})
endfunction()
