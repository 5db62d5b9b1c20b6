# The sanitizer build's libraries also go into one shared library, so their
# code is position independent.
function(tolvane_shareable target)
  if(TOLVANE_SANITIZE)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
endfunction()

# Precompiles the headers for the target's own files (not for what links it).
# With a precompiled header g++ 12 inlines the standard library's string code
# differently and reports false bounds inside it (compiler bugs fixed in g++
# 13), so those two warnings are off there; the test command's optimised
# build, made without precompiled headers, keeps them for every source.
function(tolvane_pch target)
  if(TOLVANE_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
    endif()
  endif()
endfunction()

# Unity (jumbo) builds: the files of one folder are compiled a batch at a
# time, each batch as one translation unit (scripts/unity_batches.py chooses
# them so that no two files of a batch declare the same name, make using
# directives that do not nest, or leave macros behind, and writes each
# batch's source: the files' headers first, then the files, each with its
# internal names renamed; a file marked `unity-build: alone` is compiled on
# its own). The plan is made at configure time; a build checks it first and
# stops, asking for cmake to be run again, when a source file has changed it.
if(TOLVANE_UNITY)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # A changed planner plans again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/scripts/unity_batches.py")
endif()

# Puts the sources in the order of their batches, into OUT.
function(tolvane_unity_plan target out)
  if(NOT TOLVANE_UNITY)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(dir "${CMAKE_BINARY_DIR}/unity_plans")
  file(MAKE_DIRECTORY "${dir}")
  list(JOIN ARGN "\n" lines)
  file(WRITE "${dir}/${target}.files.new" "${lines}\n")
  file(COPY_FILE "${dir}/${target}.files.new" "${dir}/${target}.files" ONLY_IF_DIFFERENT)
  file(REMOVE "${dir}/${target}.files.new")
  execute_process(
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/scripts/unity_batches.py" plan
            --cxx "${CMAKE_CXX_COMPILER}" "${dir}/system_names.txt" ${TOLVANE_UNITY_SIZE} "@${dir}/${target}.files"
    OUTPUT_VARIABLE plan RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scripts/unity_batches.py could not plan the batches of ${target}")
  endif()
  file(WRITE "${dir}/${target}.plan.new" "${plan}")
  file(COPY_FILE "${dir}/${target}.plan.new" "${dir}/${target}.plan" ONLY_IF_DIFFERENT)
  file(REMOVE "${dir}/${target}.plan.new")
  execute_process(
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/scripts/unity_batches.py" write "${dir}/${target}.plan"
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scripts/unity_batches.py could not write the batches of ${target}")
  endif()
  # The files compiled alone, and each batch's source in place of its files.
  string(REPLACE "\n" ";" rows "${plan}")
  set(ordered)
  foreach(row IN LISTS rows)
    if(row STREQUAL "")
      continue()
    endif()
    string(REPLACE "\t" ";" cells "${row}")
    list(GET cells 0 group)
    list(GET cells 1 src)
    if(group STREQUAL "")
      list(APPEND ordered "${src}")
    elseif(NOT "${dir}/${target}_batches/${group}.cpp" IN_LIST ordered)
      list(APPEND ordered "${dir}/${target}_batches/${group}.cpp")
    endif()
  endforeach()
  set(${out} ${ordered} PARENT_SCOPE)
endfunction()

# Turns the batches of tolvane_unity_plan on for the target, with the check
# that its plan still holds. PLAN names the plan when it is not the target's.
function(tolvane_unity target)
  if(NOT TOLVANE_UNITY)
    return()
  endif()
  set(plan ${target})
  if(ARGC GREATER 1)
    set(plan ${ARGV1})
  endif()
  set(dir "${CMAKE_BINARY_DIR}/unity_plans")
  # g++ takes every file a batch includes for a header, and warns of a type
  # there that uses a type of an anonymous namespace; in a batch the file is
  # still compiled once, so the warning says nothing.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  file(STRINGS "${dir}/${plan}.files" srcs)
  add_custom_command(
    OUTPUT "${dir}/${plan}.checked"
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/scripts/unity_batches.py" check
            --cxx "${CMAKE_CXX_COMPILER}" "${dir}/system_names.txt" "${dir}/${plan}.plan"
            "${dir}/${plan}.checked" ${TOLVANE_UNITY_SIZE} "@${dir}/${plan}.files"
    DEPENDS ${srcs} "${dir}/${plan}.plan" "${dir}/${plan}.files" "${CMAKE_SOURCE_DIR}/scripts/unity_batches.py"
    COMMENT "Checking the unity batches of ${plan}" VERBATIM)
  add_custom_target(${target}_unity_check DEPENDS "${dir}/${plan}.checked")
  add_dependencies(${target} ${target}_unity_check)
endfunction()

# One static library per top-level folder of src/, sources found by glob so
# that adding a file needs no edit here.
function(tolvane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${name}/*.cpp")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT srcs)
    # Written once: a file rewritten at every configure would be rebuilt
    # and relinked every time.
    set(srcs "${CMAKE_BINARY_DIR}/empty_${name}.cpp")
    if(NOT EXISTS "${srcs}")
      file(WRITE "${srcs}" "")
    endif()
  endif()
  tolvane_unity_plan(tolvane_${name} srcs ${srcs})
  add_library(tolvane_${name} STATIC ${srcs})
  tolvane_unity(tolvane_${name})
  tolvane_shareable(tolvane_${name})
  target_include_directories(tolvane_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(tolvane_${name} PUBLIC ${ARG_DEPS})
  if(TOLVANE_HEADER_CHECK)
    file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${name}/*.hpp")
    foreach(pattern IN LISTS ARG_EXCLUDE)
      list(FILTER hdrs EXCLUDE REGEX "${pattern}")
    endforeach()
    set(checks)
    foreach(h IN LISTS hdrs)
      file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/src" "${h}")
      string(MAKE_C_IDENTIFIER "${rel}" id)
      set(out "${CMAKE_BINARY_DIR}/header_check/${id}.cpp")
      if(NOT EXISTS "${out}")
        file(WRITE "${out}" "#include \"${rel}\"\n")
      endif()
      list(APPEND checks "${out}")
    endforeach()
    if(checks)
      add_library(tolvane_${name}_headers OBJECT ${checks})
      target_link_libraries(tolvane_${name}_headers PRIVATE tolvane_${name})
      add_dependencies(header_checks tolvane_${name}_headers)
    endif()
  endif()
endfunction()

# The seed of the shuffled whole-binary runs (1 to 99999).
set(TOLVANE_TEST_SEED 9710 CACHE STRING "Seed of the test order of the shuffled whole-binary test runs")

# One GoogleTest executable per top-level folder of tests/. With INSTALL its
# tests share the run's synthetic installation (the fixture in tests/).
# TARGET names the binary (NAME_tests by default); ONLY takes the tests of
# those subfolders of tests/NAME alone, EXCEPT all but those. SHARDS splits
# its shuffled run into that many processes. PCH names headers to precompile
# with GoogleTest's; PCH_FROM takes another test program's precompiled
# header instead (the same headers and flags), since each one is several
# hundred megabytes.
function(tolvane_tests dir)
  cmake_parse_arguments(ARG "INSTALL" "TARGET;SHARDS;PCH_FROM" "DEPS;ONLY;EXCEPT;PCH" ${ARGN})
  set(name ${dir})
  if(ARG_TARGET)
    set(name ${ARG_TARGET})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
  set(root "${CMAKE_SOURCE_DIR}/tests/${dir}/")
  if(ARG_ONLY)
    set(kept)
    foreach(s IN LISTS srcs)
      foreach(sub IN LISTS ARG_ONLY)
        string(FIND "${s}" "${root}${sub}/" at)
        if(at EQUAL 0)
          list(APPEND kept "${s}")
          break()
        endif()
      endforeach()
    endforeach()
    set(srcs ${kept})
  endif()
  foreach(sub IN LISTS ARG_EXCEPT)
    list(FILTER srcs EXCLUDE REGEX "^${root}${sub}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  tolvane_unity_plan(${name}_tests srcs ${srcs})
  if(NOT TOLVANE_TESTS)
    # TOLVANE_TEST_SYNTAX: the same sources, batches and flags, each only
    # parsed and checked (cmake/syntax_only.sh), in no default target.
    add_library(${name}_tests_syntax OBJECT EXCLUDE_FROM_ALL ${srcs})
    tolvane_unity(${name}_tests_syntax ${name}_tests)
    target_include_directories(${name}_tests_syntax PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_link_libraries(${name}_tests_syntax PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
    target_compile_definitions(${name}_tests_syntax PRIVATE
      TOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOLVANE_BINARY_DIR="${CMAKE_BINARY_DIR}"
      TOLVANE_FAST_BINARY_DIR="${TOLVANE_E2E_FAST_DIR}")
    # The tests are built without NDEBUG; so are they checked.
    target_compile_options(${name}_tests_syntax PRIVATE -UNDEBUG)
    set_target_properties(${name}_tests_syntax PROPERTIES
      CXX_COMPILER_LAUNCHER "sh;${CMAKE_SOURCE_DIR}/cmake/syntax_only.sh")
    add_dependencies(test_syntax ${name}_tests_syntax)
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  tolvane_unity(${name}_tests)
  target_include_directories(${name}_tests PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  if(ARG_PCH)
    tolvane_pch(${name}_tests <gtest/gtest.h> ${ARG_PCH})
  elseif(ARG_PCH_FROM AND TOLVANE_PCH)
    target_precompile_headers(${name}_tests REUSE_FROM ${ARG_PCH_FROM})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${name}_tests PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
    endif()
  endif()
  target_compile_definitions(${name}_tests PRIVATE
    TOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TOLVANE_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TOLVANE_FAST_BINARY_DIR="${TOLVANE_E2E_FAST_DIR}")
  # Each test also as an entry of its own (label each_test), for
  # `ctest -R NAME` while working on it; the test command leaves these out,
  # since the shuffled runs below run the same tests.
  set(props PROPERTIES LABELS each_test)
  if(ARG_INSTALL AND TOLVANE_TEST_INSTALL)
    list(APPEND props FIXTURES_REQUIRED synthetic_installation
         ENVIRONMENT "TOLVANE_TEST_INSTALL=${TOLVANE_TEST_INSTALL}")
  endif()
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}" DISCOVERY_TIMEOUT 60 ${props})
  # The whole binary in one process (or in SHARDS processes, each its own
  # share), its tests in an order drawn from a fixed seed (printed first), so
  # that a test that leans on what an earlier one left behind fails here.
  # Only failures are printed.
  set(shards 1)
  if(ARG_SHARDS)
    set(shards ${ARG_SHARDS})
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    set(test ${name}_tests.shuffled)
    set(env)
    if(shards GREATER 1)
      set(test ${name}_tests.shuffled.${i})
      set(env "GTEST_TOTAL_SHARDS=${shards}" "GTEST_SHARD_INDEX=${i}")
    endif()
    add_test(NAME ${test}
             COMMAND sh -c "echo \"${name}_tests --gtest_shuffle --gtest_random_seed=${TOLVANE_TEST_SEED} (${i} of ${shards})\"; exec \"\$0\" \"\$@\""
                     $<TARGET_FILE:${name}_tests> --gtest_shuffle --gtest_random_seed=${TOLVANE_TEST_SEED} --gtest_brief=1
             WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
    set_tests_properties(${test} PROPERTIES TIMEOUT 1800 COST 1000)
    if(ARG_INSTALL AND TOLVANE_TEST_INSTALL)
      list(APPEND env "TOLVANE_TEST_INSTALL=${TOLVANE_TEST_INSTALL}")
      set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED synthetic_installation)
    endif()
    if(env)
      set_tests_properties(${test} PROPERTIES ENVIRONMENT "${env}")
    endif()
  endforeach()
endfunction()
