# A jar appended to the launcher, so that "Embedded Jar=yes" puts the
# executable itself on the class path.
#
# Java reads a zip from its end: the end record, the central directory right
# before it, and the offsets recorded in them counted from the archive's
# first byte, which it finds as (where the central directory is) - (the
# offset recorded for it). A jar can be appended, then, as long as it
#   - has an end record without an archive comment (bytes padded after it,
#     which Java skips, are left out),
#   - has its central directory right before that record,
#   - counts its offsets from its own first byte, which is a local header
#     (so it is not already a self-extracting file or a Zip64 archive).
# zelt_check_appendable_jar checks this early where the record ends the jar;
# a jar with bytes after its record is left to zelt-exejar, which finds the
# record as Java does.
#
# Appended (by zelt-exejar, tools/exejar), the jar's offsets are moved on by
# the executable's length, so that they count from the file's first byte as
# in a self-extracting archive: Java reads both ways, but some readers take
# the offsets literally, and a signed executable (ZeltSignStep.cmake) is
# checked that way.
#
# As a script: cmake -DLAUNCHER=exe -DJAR=jar -DEXEJAR=zelt-exejar -DOUTPUT=file -P ZeltJar.cmake
# writes the launcher followed by the jar (or the launcher alone without JAR).

# The unsigned little-endian number of `size` bytes at byte `offset` of `hex`.
function(zelt_jar_number hex offset size out)
    set(value 0)
    math(EXPR last "${size} - 1")
    foreach(index RANGE ${last})
        math(EXPR at "(${offset} + ${index}) * 2")
        string(SUBSTRING "${hex}" ${at} 2 digits)
        math(EXPR value "${value} + (0x${digits} << (8 * ${index}))")
    endforeach()
    set(${out} ${value} PARENT_SCOPE)
endfunction()

# Sets `error_var` to why `jar` cannot be appended, or to "" when it can.
function(zelt_check_appendable_jar jar error_var)
    set(${error_var} "" PARENT_SCOPE)
    file(SIZE "${jar}" size)
    if(size LESS 22)
        set(${error_var} "${jar} is not a zip archive" PARENT_SCOPE)
        return()
    endif()
    math(EXPR end_offset "${size} - 22")
    file(READ "${jar}" end_record OFFSET ${end_offset} HEX)
    file(READ "${jar}" first_bytes LIMIT 4 HEX)
    if(NOT first_bytes STREQUAL "504b0304")
        set(${error_var} "${jar} does not begin with a zip entry (something is in front of it)" PARENT_SCOPE)
        return()
    endif()
    if(NOT end_record MATCHES "^504b0506")
        return()
    endif()
    zelt_jar_number("${end_record}" 12 4 directory_size)
    zelt_jar_number("${end_record}" 16 4 directory_offset)
    math(EXPR directory_end "${directory_offset} + ${directory_size}")
    if(NOT directory_end EQUAL end_offset)
        set(${error_var} "${jar}: its central directory does not lie right before its end record at the "
            "offset it records (a Zip64 or otherwise unusual archive)" PARENT_SCOPE)
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND LAUNCHER AND OUTPUT)
    if(JAR)
        zelt_check_appendable_jar("${JAR}" error)
        if(error)
            message(FATAL_ERROR "cannot append the jar: ${error}")
        endif()
        execute_process(COMMAND "${EXEJAR}" append "${LAUNCHER}" "${JAR}" "${OUTPUT}"
            RESULT_VARIABLE result ERROR_VARIABLE error)
    else()
        execute_process(COMMAND ${CMAKE_COMMAND} -E copy "${LAUNCHER}" "${OUTPUT}" RESULT_VARIABLE result)
    endif()
    if(NOT result EQUAL 0)
        file(REMOVE "${OUTPUT}")
        message(FATAL_ERROR "cannot write ${OUTPUT}: ${error}")
    endif()
endif()
