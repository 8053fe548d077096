# Copies the prebuilt launchers into the seed folder of the image fuzzing,
# so that each run starts from the launchers as they are built now, and
# drops from the inputs that earlier runs found those of a launcher's size:
# mutated launchers, made again from the launchers in every run, would fill
# the build tree by a megabyte each.
# Usage: cmake -DLAUNCHERS=a.exe;b.exe -DSEEDS=folder -DFOUND=folder -P launcher_seeds.cmake
cmake_minimum_required(VERSION 3.21)
file(REMOVE_RECURSE ${SEEDS})
file(MAKE_DIRECTORY ${SEEDS})
foreach(launcher IN LISTS LAUNCHERS)
    if(NOT EXISTS ${launcher})
        message(FATAL_ERROR "${launcher} is not built: build the win32 and win64 presets first, "
            "or configure with -DZELT_FUZZ_LAUNCHERS= to fuzz from the seeds in tests/fuzz/corpus alone")
    endif()
    file(COPY ${launcher} DESTINATION ${SEEDS})
endforeach()
file(GLOB found ${FOUND}/*)
foreach(input IN LISTS found)
    file(SIZE ${input} size)
    if(size GREATER 262144)
        file(REMOVE ${input})
    endif()
endforeach()
