# Compile settings shared by every target of ours.
function(vantor_target_defaults target)
  target_include_directories(${target} PUBLIC ${VANTOR_SOURCE_ROOT})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  # GCC 12 reports -Wrestrict inside std::string at -O3 where there is no overlap (a known false
  # positive of that release); the warning stays visible, it just does not fail the build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-error=restrict)
  endif()
  # Results must not depend on fused multiply-add or on reassociation.
  target_compile_options(${target} PUBLIC -ffp-contract=off -fno-fast-math)
  if(VANTOR_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# Links our own libraries whole: components register themselves with static objects, which a plain
# static link would drop. Every link to one of our libraries goes through here, because CMake
# refuses a library that is linked both whole and plain in one executable.
#   vantor_link(vantor_physics PUBLIC vantor_core vantor_geometry)
function(vantor_link target scope)
  foreach(lib ${ARGN})
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# Shorthand for executables (tests, benchmarks): vantor_link_whole(tests_platform_physics vantor_physics).
function(vantor_link_whole target)
  vantor_link(${target} PRIVATE ${ARGN})
endfunction()

# A GoogleTest executable whose cases CTest runs one by one under LABEL (unit, scene or window):
#   vantor_add_test(tests_race LABEL unit LINK vantor_game SOURCES racer_detail_test.cpp ...)
function(vantor_add_test target)
  cmake_parse_arguments(arg "" "LABEL" "LINK;SOURCES" ${ARGN})
  add_executable(${target} ${arg_SOURCES})
  vantor_target_defaults(${target})
  vantor_link_whole(${target} ${arg_LINK})
  target_link_libraries(${target} PRIVATE GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE VANTOR_SOURCE_DIR="${VANTOR_SOURCE_ROOT}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${arg_LABEL})
endfunction()
