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
#   SPLIT FILTER LABEL2  the cases matching the GoogleTest FILTER run under LABEL2 instead:
#                        vantor_add_test(tests_vehicle LABEL unit SPLIT "Scene*" scene ...)
#   LIBRARIES ...        libraries linked as usual (not whole): SDL2::SDL2, PkgConfig::STB
#   DEFINITIONS ...      compile definitions besides VANTOR_SOURCE_DIR
#   WINDOW NAME          the whole executable is one test NAME under label window, in a real
#                        window: under xvfb-run when it is installed, else SDL's offscreen driver
function(vantor_add_test target)
  cmake_parse_arguments(arg "" "LABEL;WINDOW" "LINK;SOURCES;SPLIT;LIBRARIES;DEFINITIONS" ${ARGN})
  add_executable(${target} ${arg_SOURCES})
  vantor_target_defaults(${target})
  vantor_link_whole(${target} ${arg_LINK})
  target_link_libraries(${target} PRIVATE GTest::gtest_main ${arg_LIBRARIES})
  target_compile_definitions(${target} PRIVATE VANTOR_SOURCE_DIR="${VANTOR_SOURCE_ROOT}" ${arg_DEFINITIONS})
  # What a test's race keeps in the data folder (the ghost of a lap the player drove) goes into the
  # build folder, never into the user's.
  set(data_home "XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/data-home/${target}")
  if(arg_WINDOW)
    find_program(XVFB_RUN xvfb-run)
    if(XVFB_RUN)
      add_test(NAME ${arg_WINDOW} COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:${target}>)
    else()
      add_test(NAME ${arg_WINDOW} COMMAND $<TARGET_FILE:${target}>)
      set_tests_properties(${arg_WINDOW} PROPERTIES ENVIRONMENT SDL_VIDEODRIVER=offscreen)
    endif()
    # The GL driver and D-Bus keep some allocations until exit; our own code is leak-checked headless.
    set_tests_properties(${arg_WINDOW} PROPERTIES LABELS window TIMEOUT 120)
    set_property(TEST ${arg_WINDOW} APPEND PROPERTY ENVIRONMENT LSAN_OPTIONS=detect_leaks=0 ${data_home})
  elseif(arg_SPLIT)
    list(GET arg_SPLIT 0 filter)
    list(GET arg_SPLIT 1 split_label)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_FILTER "${filter}"
                         PROPERTIES LABELS ${split_label} ENVIRONMENT ${data_home})
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_FILTER "-${filter}"
                         PROPERTIES LABELS ${arg_LABEL} ENVIRONMENT ${data_home})
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${arg_LABEL} ENVIRONMENT ${data_home})
  endif()
endfunction()
