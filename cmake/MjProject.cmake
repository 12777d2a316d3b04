# Shared build settings and the helpers every folder uses.

add_compile_options(-Wall -Wextra)
if(MJ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover)
endif()

# Adds each listed subdirectory; a listed folder without a CMakeLists.txt (a typo, a folder lost in a
# move) stops the configure instead of dropping a subsystem silently.
function(mj_add_subdirectories)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir}: listed folder has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# mj_add_gtest(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>])
# A GoogleTest executable linked with the test support library; tests are listed at test time
# so that building never runs the binaries.
function(mj_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE mj_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300
               LABELS "${ARG_LABELS}")
endfunction()

if(MJ_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link
                      -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/coverage_ignorelist.txt)
  add_custom_target(fuzz_all)
endif()

# mj_add_fuzzer(<name> SOURCES <files...> [LIBS <targets...>] CORPUS <dir> [RUNS <n>] [MAX_LEN <bytes>])
# With MJ_FUZZ (clang) a libFuzzer binary run by ctest for a bounded number of runs over a copy of the
# corpus; otherwise the same harness with a replay main() that feeds every corpus file once, so the
# harness also runs in the ordinary test presets.
function(mj_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;RUNS;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 65536)
  endif()
  # One set of leak suppressions for every target.
  list(APPEND ARG_SOURCES ${PROJECT_SOURCE_DIR}/fuzz/leak_suppressions.cpp)
  if(MJ_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_all ${name})
    add_test(NAME fuzz.${name}
      COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DCORPUS=${ARG_CORPUS}
              -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus -DRUNS=${ARG_RUNS} -DMAX_LEN=${ARG_MAX_LEN}
              -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake)
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 900
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
    add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${ARG_CORPUS})
    set_tests_properties(fuzz_replay.${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# mj_add_screen_tests(<test binary> <test suite> <screens...>)
# Runs the suite's tests once per screen size (WxH), each in a process of its own whose offscreen
# platform has one screen of that size.
function(mj_add_screen_tests binary suite)
  foreach(screen ${ARGN})
    string(REPLACE "x" ";" wh ${screen})
    list(GET wh 0 w)
    list(GET wh 1 h)
    set(config ${CMAKE_CURRENT_BINARY_DIR}/${suite}-${screen}.json)
    file(WRITE ${config} "{\"screens\":[{\"name\":\"S0\",\"x\":0,\"y\":0,\"width\":${w},\"height\":${h},\"logicalDpi\":96,\"dpr\":1}]}")
    add_test(NAME ${suite}.${screen} COMMAND ${binary} --gtest_filter=${suite}.*)
    set_tests_properties(${suite}.${screen} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${config}" TIMEOUT 120)
  endforeach()
endfunction()
