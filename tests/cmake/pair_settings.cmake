# The built-in settings of each exe of a pair: the application's own with
# "Pair Product" added to its first [Application] section, the one the
# launcher reads. Each case runs the function that zelt_add_application uses
# and compares the text it writes, byte for byte.
# Usage: cmake -DZELT_SOURCE_DIR=... -DWORK_DIR=... -P pair_settings.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/case_table.cmake)
include(${ZELT_SOURCE_DIR}/cmake/ZeltApplication.cmake)

set(work ${WORK_DIR}/pair_settings)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
string(ASCII 239 187 191 bom)
set(pair "Pair Product=App64.exe\r\n")

# Writes `input` (no file at all for "-"), merges, compares with `expected`.
function(expect_merged name input expected)
    string(MAKE_C_IDENTIFIER "${name}" stem)
    set(source "")
    if(NOT input STREQUAL "-")
        set(source ${work}/${stem}.ini)
        file(WRITE ${source} "${input}")
    endif()
    _zelt_pair_settings(App "${source}" App64.exe ${work}/${stem}.merged.ini)
    file(READ ${work}/${stem}.merged.ini merged HEX)
    string(HEX "${expected}" wanted)
    if(NOT merged STREQUAL wanted)
        file(READ ${work}/${stem}.merged.ini text)
        zelt_case_failed("${name}: got\n${text}\nexpected\n${expected}")
    endif()
endfunction()

expect_merged("no settings" "-" "[Application]\r\n${pair}")
expect_merged("no Application section" "[Java Runtime Environment]\r\nMain Class=a.B\r\n"
    "[Java Runtime Environment]\r\nMain Class=a.B\r\n[Application]\r\n${pair}")
expect_merged("no line end at the end" "[Class Path]\r\nClass Path=a.jar"
    "[Class Path]\r\nClass Path=a.jar\r\n[Application]\r\n${pair}")
expect_merged("a header in another case, with blanks" "[Class Path]\r\nClass Path=a.jar\r\n  [application]  \r\nCmd=x\r\n"
    "[Class Path]\r\nClass Path=a.jar\r\n  [application]  \r\n${pair}Cmd=x\r\n")
expect_merged("two Application sections" "[Application]\r\nCmd=x\r\n[Application]\r\nCmd=y\r\n"
    "[Application]\r\n${pair}Cmd=x\r\n[Application]\r\nCmd=y\r\n")
expect_merged("the plus section is another one" "[Application+]\r\nCmd=x\r\n"
    "[Application+]\r\nCmd=x\r\n[Application]\r\n${pair}")
expect_merged("the header as the last line" "[Application]" "[Application]\r\n${pair}")
expect_merged("a byte-order mark before the header" "${bom}[Application]\r\nCmd=x\r\n"
    "${bom}[Application]\r\n${pair}Cmd=x\r\n")
expect_merged("letters beyond ASCII before the header" "[Java Runtime Environment]\r\nMain Class=Größe\r\n[Application]\r\nCmd=x\r\n"
    "[Java Runtime Environment]\r\nMain Class=Größe\r\n[Application]\r\n${pair}Cmd=x\r\n")
expect_merged("a comment after the brackets makes no header" "[Application] ; Größe\r\nCmd=x\r\n"
    "[Application] ; Größe\r\nCmd=x\r\n[Application]\r\n${pair}")
expect_merged("a tab before and a blank after the brackets" "\t[Application] \r\nCmd=x\r\n"
    "\t[Application] \r\n${pair}Cmd=x\r\n")
# Every line of the copy ends with CR LF, however the file ended it.
expect_merged("LF alone" "[Java Runtime Environment]\nMain Class=a.B\n[Application]\nCmd=x\n"
    "[Java Runtime Environment]\r\nMain Class=a.B\r\n[Application]\r\n${pair}Cmd=x\r\n")
expect_merged("CR alone, no Application section" "[Java Runtime Environment]\rMain Class=Größe"
    "[Java Runtime Environment]\r\nMain Class=Größe\r\n[Application]\r\n${pair}")
expect_merged("mixed, the header as the last line" "[Class Path]\r\r\nClass Path=a.jar\n\r[Application]"
    "[Class Path]\r\n\r\nClass Path=a.jar\r\n\r\n[Application]\r\n${pair}")

zelt_cases_done("case(s) failed")
message(STATUS "\"Pair Product\" went into the first [Application] section every time")
