# The user guide shows each recipe's settings file as it stands, and a
# scenario runs each one, and the build tools' sample projects, which tests
# build: the guide cannot drift from what is tested.
# Usage: cmake -DZELT_SOURCE_DIR=... -P guide_recipes.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/case_table.cmake)

file(READ ${ZELT_SOURCE_DIR}/docs/recipes.md guide)
file(READ ${ZELT_SOURCE_DIR}/tests/scenario/recipes_test.cpp scenarios)
file(GLOB recipes ${ZELT_SOURCE_DIR}/docs/recipes/*.ini)
if(NOT recipes)
    message(FATAL_ERROR "no recipes in docs/recipes")
endif()
foreach(recipe IN LISTS recipes)
    get_filename_component(name ${recipe} NAME)
    file(READ ${recipe} text)
    string(REGEX REPLACE "\n+$" "" text "${text}")
    string(FIND "${guide}" "```ini\n${text}\n```" shown)
    if(shown EQUAL -1)
        zelt_case_failed("docs/recipes.md does not show ${name} as it stands")
    endif()
    string(FIND "${scenarios}" "useRecipe(L\"${name}\"" run)
    if(run EQUAL -1)
        zelt_case_failed("no scenario runs ${name}")
    endif()
endforeach()

# The Maven and Gradle pages show the samples that tests build, whole.
foreach(shown IN ITEMS "maven.md=xml=examples/maven-hello/pom.xml" "gradle.md=groovy=examples/gradle-hello/build.gradle"
        "gradle.md=ini=examples/gradle-hello/src/main/zelt/Hello.ini")
    string(REPLACE "=" ";" shown "${shown}")
    list(GET shown 0 page)
    list(GET shown 1 language)
    list(GET shown 2 sample)
    file(READ ${ZELT_SOURCE_DIR}/docs/${page} guide)
    file(READ ${ZELT_SOURCE_DIR}/${sample} text)
    string(REGEX REPLACE "\n+$" "" text "${text}")
    string(FIND "${guide}" "```${language}\n${text}\n```" at)
    if(at EQUAL -1)
        zelt_case_failed("docs/${page} does not show ${sample} as it stands")
    endif()
endforeach()
zelt_cases_done("difference(s) between the guide's recipes and their tests")
