# find_package(Zelt) on the unpacked release archive: zelt_add_application
# makes each exe from the prebuilt launchers with zelt-pack, so an
# application's build compiles nothing of Zelt (and needs no C++ compiler).
get_filename_component(_zelt_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(ZELT_PREBUILT_LAUNCHER_DIR "${_zelt_root}/bin")

# The packaging tools of the machine that builds.
if(CMAKE_HOST_WIN32)
    set(_zelt_tools "${_zelt_root}/tools/windows-x64")
    set(_zelt_suffix .exe)
elseif(CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(_zelt_tools "${_zelt_root}/tools/linux-x86_64")
    set(_zelt_suffix "")
else()
    set(Zelt_FOUND FALSE)
    set(Zelt_NOT_FOUND_MESSAGE "the release archive holds zelt-pack for Linux x86_64 and Windows x64, not for "
        "${CMAKE_HOST_SYSTEM_NAME} ${CMAKE_HOST_SYSTEM_PROCESSOR}: build Zelt from source (add_subdirectory)")
    return()
endif()
set(ZELT_PACK_PROGRAM "${_zelt_tools}/zelt-pack${_zelt_suffix}")
set(ZELT_EXEJAR_PROGRAM "${_zelt_tools}/zelt-exejar${_zelt_suffix}")
foreach(_zelt_file IN ITEMS "${ZELT_PREBUILT_LAUNCHER_DIR}/zelt.exe" "${ZELT_PREBUILT_LAUNCHER_DIR}/zelt64.exe"
        "${ZELT_PACK_PROGRAM}" "${ZELT_EXEJAR_PROGRAM}")
    if(NOT EXISTS "${_zelt_file}")
        set(Zelt_FOUND FALSE)
        set(Zelt_NOT_FOUND_MESSAGE "the release archive at ${_zelt_root} is incomplete: ${_zelt_file} is missing")
        return()
    endif()
endforeach()
# The signature's program name when PRODUCT_NAME is not given, as from source.
if(NOT DEFINED ZELT_PRODUCT_NAME)
    set(ZELT_PRODUCT_NAME "Zelt")
endif()
include("${_zelt_root}/cmake/ZeltApplication.cmake")
