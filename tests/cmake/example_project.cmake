# Configures and builds the example project (examples/hello) as an
# application would: Zelt added with add_subdirectory, both processors' exes
# made by one zelt_add_application call (the x86 one compiled only here).
# Usage: cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DTOOLCHAIN=... -DGENERATOR=... -P example_project.cmake
cmake_minimum_required(VERSION 3.21)

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR}
        --toolchain ${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the example project does not configure")
endif()
# Two jobs, as every build on these machines.
set(ENV{CMAKE_BUILD_PARALLEL_LEVEL} 2)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the example project does not build")
endif()
foreach(file Hello.exe Hello64.exe Hello.ini Hello64.ini)
    if(NOT EXISTS ${BINARY_DIR}/Hello/${file})
        message(FATAL_ERROR "the example project wrote no ${file}")
    endif()
endforeach()
