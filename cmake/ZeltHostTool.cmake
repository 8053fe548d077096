# The packaging tools that an application's build runs on the build machine:
# zelt-exejar (tools/exejar), which appends a jar to an executable and
# prepares and checks it for signing, and zelt-pack (tools/pack), whose
# settings check an application built from source gets as one packed from the
# release archive does. This build may make Windows code, so each is compiled
# by a build of its own with the build machine's compiler.

# Sets `program_var` to the program that the build `target` of `source` makes
# at `program` (a path in its binary folder, which is named after the program;
# without ".exe"), and `depends_var`
# to what a custom command that runs it must depend on. `given` is a program
# handed in instead, which makes no build.
function(_zelt_host_tool target source program given program_var depends_var)
    cmake_parse_arguments(PARSE_ARGV 6 arg "" "" "CMAKE_ARGS;BUILD_TARGET")
    if(given)
        set(${program_var} "${given}" PARENT_SCOPE)
        set(${depends_var} "${given}" PARENT_SCOPE)
        return()
    endif()
    get_filename_component(name ${program} NAME)
    set(binary ${CMAKE_BINARY_DIR}/${name})
    set(program ${binary}/${program})
    if(CMAKE_HOST_WIN32)
        string(APPEND program .exe)
    endif()
    if(NOT TARGET ${target})
        set(build "")
        if(arg_BUILD_TARGET)
            set(build BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${arg_BUILD_TARGET})
        endif()
        include(ExternalProject)
        ExternalProject_Add(${target}
            SOURCE_DIR ${source}
            BINARY_DIR ${binary}
            CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release ${arg_CMAKE_ARGS}
            ${build}
            BUILD_BYPRODUCTS ${program}
            INSTALL_COMMAND ""
            # Its own build decides what is out of date.
            BUILD_ALWAYS ON)
    endif()
    set(${program_var} "${program}" PARENT_SCOPE)
    set(${depends_var} ${target} "${program}" PARENT_SCOPE)
endfunction()

# zelt-exejar. A build for another processor (_zelt_application_elsewhere) is
# handed the program of the build that started it in ZELT_EXEJAR_PROGRAM and
# makes none of its own.
function(zelt_exejar program_var depends_var)
    zelt_source_dir(zelt_root)
    _zelt_host_tool(zelt_exejar_host ${zelt_root}/tools/exejar zelt-exejar "${ZELT_EXEJAR_PROGRAM}" program depends)
    set(${program_var} "${program}" PARENT_SCOPE)
    set(${depends_var} "${depends}" PARENT_SCOPE)
endfunction()

# zelt-pack, which needs the plain core: Zelt's own build, native, with its
# tools only. ZELT_PACK_HOST_PROGRAM names a zelt-pack of the build machine
# to use instead (the release archive's, say), so that none is built.
function(zelt_pack_host program_var depends_var)
    zelt_source_dir(zelt_root)
    _zelt_host_tool(zelt_pack_host ${zelt_root} tools/pack/zelt-pack "${ZELT_PACK_HOST_PROGRAM}" program depends
        # Another compiler than ours may warn where ours does not.
        CMAKE_ARGS -DZELT_BUILD_TESTS=OFF -DZELT_BUILD_TOOLS=ON -DZELT_WERROR=OFF
        BUILD_TARGET zelt-pack)
    set(${program_var} "${program}" PARENT_SCOPE)
    set(${depends_var} "${depends}" PARENT_SCOPE)
endfunction()
