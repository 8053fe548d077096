# Delay-import libraries for the DLLs only the launcher's dialogs need, so
# that a launch that shows none never loads them (comctl32 with its version 6
# manifest alone costs a good part of the start-up otherwise).
#
# zelt_delay_load(TARGET dll...) links TARGET against delay-import libraries
# made from cmake/delayload/<dll>.def, which list the functions in use (with
# their stdcall decoration, dropped again for 64-bit builds).
function(zelt_delay_load target)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(dlltool i686-w64-mingw32-dlltool)
        set(machine_options --machine i386 --kill-at)
    else()
        set(dlltool x86_64-w64-mingw32-dlltool)
        set(machine_options --machine i386:x86-64)
    endif()
    foreach(dll IN LISTS ARGN)
        set(def ${PROJECT_SOURCE_DIR}/cmake/delayload/${dll}.def)
        set(def_for_build ${CMAKE_BINARY_DIR}/delayload/${dll}.def)
        set(library ${CMAKE_BINARY_DIR}/delayload/lib${dll}_delay.a)
        if(CMAKE_SIZEOF_VOID_P EQUAL 4)
            set(strip_decoration cp ${def} ${def_for_build})
        else()
            set(strip_decoration sed -e "s/@[0-9]*$//" ${def} > ${def_for_build})
        endif()
        add_custom_command(OUTPUT ${library}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/delayload
            COMMAND ${strip_decoration}
            COMMAND ${dlltool} ${machine_options} --input-def ${def_for_build} --output-delaylib ${library}
            DEPENDS ${def}
            VERBATIM)
        add_custom_target(${target}_delay_${dll} DEPENDS ${library})
        add_dependencies(${target} ${target}_delay_${dll})
        target_link_libraries(${target} PUBLIC ${library})
    endforeach()
    target_link_libraries(${target} PUBLIC delayimp)
endfunction()
