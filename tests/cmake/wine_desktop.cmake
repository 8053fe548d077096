# Wine removes the user's Desktop folder once an uninstall empties it
# (Windows keeps it); the tests that run after an installer's in the same
# prefix browse it, so it is made again.
function(zelt_restore_desktop)
    file(GLOB users LIST_DIRECTORIES true "$ENV{WINEPREFIX}/drive_c/users/*")
    foreach(user IN LISTS users)
        if(NOT user MATCHES "/Public$")
            file(MAKE_DIRECTORY "${user}/Desktop")
        endif()
    endforeach()
endfunction()
