# An application's VERSION as the version record holds it: four numbers,
# each at most 65535. One to four may be given; the missing ones are zeros.
# A qualifier may follow them, as Maven and Gradle versions carry one
# ("1.0.0-SNAPSHOT", "2.1-beta3", "4.3.2.RELEASE"): the numbers make the
# binary version, and the whole text stays the product's version text.

# Sets `out` to the four-number form of the leading numbers of `version`
# ("1.2" -> "1.2.0.0", "1.0.0-SNAPSHOT" -> "1.0.0.0") and `error_var` to "";
# or `out` to "" and `error_var` to what is wrong.
function(zelt_four_part_version version out error_var)
    set(${out} "" PARENT_SCOPE)
    set(${error_var} "" PARENT_SCOPE)
    if(NOT version MATCHES "^[0-9]")
        set(${error_var} "does not begin with a number: write one to four numbers, such as 1.2 or 1.2.0.5, and a qualifier after them if you like (1.0.0-SNAPSHOT)" PARENT_SCOPE)
        return()
    endif()
    # The same rule as zelt-pack's --version: a qualifier begins with a
    # letter, "-", "+", "_", "~" or "." and a letter, and holds letters,
    # digits and those signs only.
    set(qualifier "([-+_~A-Za-z]|\\.[A-Za-z])[-+_~.A-Za-z0-9]*")
    if(NOT version MATCHES "^([0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?)(${qualifier})?$")
        set(${error_var} "must be one to four numbers, such as 1.2 or 1.2.0.5, and a qualifier after them if you like (1.0.0-SNAPSHOT, 2.1-beta3) of letters, digits and . - + _ ~" PARENT_SCOPE)
        return()
    endif()
    string(REPLACE "." ";" numbers "${CMAKE_MATCH_1}")
    set(four "")
    foreach(number IN LISTS numbers)
        string(REGEX REPLACE "^0+([0-9])" "\\1" number "${number}")
        string(LENGTH "${number}" digits)
        if(digits GREATER 5 OR number GREATER 65535)
            set(${error_var} "has a number above 65535, the most a version record holds" PARENT_SCOPE)
            return()
        endif()
        list(APPEND four ${number})
    endforeach()
    list(APPEND four 0 0 0)
    list(SUBLIST four 0 4 four)
    list(JOIN four "." four)
    set(${out} "${four}" PARENT_SCOPE)
endfunction()
