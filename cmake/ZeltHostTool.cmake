# zelt-exejar (tools/exejar), the program that appends a jar to an
# executable and prepares and checks it for signing. It runs on the build
# machine, so it is compiled by a build of its own with the build machine's
# compiler: this build may make Windows code.

# Sets `program_var` to zelt-exejar and `depends_var` to what a custom command
# that runs it must depend on. A build for another processor
# (_zelt_application_elsewhere) is handed the program of the build that
# started it in ZELT_EXEJAR_PROGRAM and makes none of its own.
function(zelt_exejar program_var depends_var)
    if(ZELT_EXEJAR_PROGRAM)
        set(${program_var} "${ZELT_EXEJAR_PROGRAM}" PARENT_SCOPE)
        set(${depends_var} "${ZELT_EXEJAR_PROGRAM}" PARENT_SCOPE)
        return()
    endif()
    zelt_source_dir(zelt_root)
    set(binary ${CMAKE_BINARY_DIR}/zelt-exejar)
    set(program ${binary}/zelt-exejar)
    if(CMAKE_HOST_WIN32)
        string(APPEND program .exe)
    endif()
    if(NOT TARGET zelt_exejar_host)
        include(ExternalProject)
        ExternalProject_Add(zelt_exejar_host
            SOURCE_DIR ${zelt_root}/tools/exejar
            BINARY_DIR ${binary}
            CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
            BUILD_BYPRODUCTS ${program}
            INSTALL_COMMAND ""
            # Its own build decides what is out of date.
            BUILD_ALWAYS ON)
    endif()
    set(${program_var} "${program}" PARENT_SCOPE)
    set(${depends_var} zelt_exejar_host "${program}" PARENT_SCOPE)
endfunction()
