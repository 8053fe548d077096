# Writes COUNT empty files, 0.jar to <COUNT - 1>.jar, into the folder FOLDER,
# which is made anew. Natively this takes a second; a Windows program under
# Wine takes minutes for as many new files in one folder, each creation
# searching the folder for a name of another case.
# Usage: cmake -DFOLDER=... -DCOUNT=... -P many_jars.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
math(EXPR last "${COUNT} - 1")
foreach(index RANGE ${last})
    file(TOUCH ${FOLDER}/${index}.jar)
endforeach()
