# What the table tests here share: a failed case is reported and counted,
# from any function, and the test fails at its end when any did.
set_property(GLOBAL PROPERTY zelt_failed_cases 0)

function(zelt_case_failed text)
    message(SEND_ERROR "${text}")
    get_property(count GLOBAL PROPERTY zelt_failed_cases)
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY zelt_failed_cases ${count})
endfunction()

# Ends the test with "<count> <what>" when a case failed.
function(zelt_cases_done what)
    get_property(count GLOBAL PROPERTY zelt_failed_cases)
    if(count GREATER 0)
        message(FATAL_ERROR "${count} ${what}")
    endif()
endfunction()
