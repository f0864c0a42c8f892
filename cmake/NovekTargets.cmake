# Shared compiler settings and the helpers every folder uses to declare its
# library, its tests and its benchmarks.

include(${CMAKE_CURRENT_LIST_DIR}/NovekLayers.cmake)

# Results must match single-precision arithmetic exactly: no contraction of
# multiply-add, never -ffast-math.
set(NOVEK_COMPILE_OPTIONS -O2 -ffp-contract=off -fno-fast-math -Wall -Wextra -Werror)
set(NOVEK_LINK_OPTIONS)
if(NOVEK_SANITIZE)
  list(APPEND NOVEK_COMPILE_OPTIONS -g -fsanitize=address,undefined
       -fno-sanitize-recover=all -fno-omit-frame-pointer)
  list(APPEND NOVEK_LINK_OPTIONS -fsanitize=address,undefined
       -fno-sanitize-recover=all)
endif()

function(novek_settings target)
  target_compile_options(${target} PRIVATE ${NOVEK_COMPILE_OPTIONS})
  target_link_options(${target} PRIVATE ${NOVEK_LINK_OPTIONS})
endfunction()

# novek_library(<name> [DEPS <targets>...])
# Builds every .cpp of the calling folder into the static library
# novek_<name>; headers are included as "<folder>/<file>.h" from src/.
# The library must have its place in NOVEK_LAYERS (NovekLayers.cmake), and
# DEPS may name only libraries below it.
function(novek_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  novek_require_layer(novek_${name} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(novek_${name} STATIC ${srcs})
  target_include_directories(novek_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(novek_${name} PUBLIC ${A_DEPS})
  novek_settings(novek_${name})
endfunction()

# Adds to a test or benchmark program the registration of the services its
# libraries provide to the ones below them (tests/support/services_*.cpp),
# for the highest library that provides any among those it links.
function(novek_register_services target)
  set(seen)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(l ${t} LINK_LIBRARIES)
      if(l)
        list(APPEND todo ${l})
      endif()
    endif()
    get_target_property(l ${t} INTERFACE_LINK_LIBRARIES)
    if(l)
      list(APPEND todo ${l})
    endif()
  endwhile()
  foreach(lib modeltables headerarray files)
    if(novek_${lib} IN_LIST seen)
      target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/services_${lib}.cpp)
      return()
    endif()
  endforeach()
endfunction()

# The BLAS library's kernels for another processor family than the one the
# library picks (or OPENBLAS_CORETYPE sets) on most machines, and that
# every x86-64 processor with AVX2 can run: the tests of novek_test(... BLAS)
# run under both (Haswell instead where the environment sets Sandybridge).
set(NOVEK_OTHER_BLAS_CORE)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(NOVEK_OTHER_BLAS_CORE Sandybridge)
  if("$ENV{OPENBLAS_CORETYPE}" STREQUAL "Sandybridge")
    set(NOVEK_OTHER_BLAS_CORE Haswell)
  endif()
  if(EXISTS /proc/cpuinfo)
    file(STRINGS /proc/cpuinfo novek_cpu_flags REGEX "^flags" LIMIT_COUNT 1)
    if(NOT novek_cpu_flags MATCHES " avx2( |$)")
      set(NOVEK_OTHER_BLAS_CORE)
    endif()
  endif()
endif()

# novek_test(<name> [BLAS] [LIBS <targets>...])
# One GoogleTest executable test_<name> from every .cpp of the calling
# folder, with the registration of the library services. NOVEK_EXE (path of the novek program) and NOVEK_TEST_DATA (the
# folder's source directory, for fixtures) are defined for the tests. The
# tests run with subnormal numbers flushed to zero, as the program does
# (tests/support/fpmode.cpp).
function(novek_test name)
  cmake_parse_arguments(A "BLAS" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/fpmode.cpp)
  target_link_libraries(test_${name} PRIVATE ${A_LIBS} novek_host GTest::gtest GTest::gtest_main)
  novek_register_services(test_${name} ${A_LIBS})
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE
    NOVEK_EXE="$<TARGET_FILE:novek>"
    NOVEK_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}")
  add_dependencies(test_${name} novek)
  novek_settings(test_${name})
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # Results that pass through the BLAS library: the tests run once more
  # with the library's kernels for another processor family, so that the
  # suite shows them independent of the kernels the machine picks.
  if(A_BLAS AND NOVEK_OTHER_BLAS_CORE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${NOVEK_OTHER_BLAS_CORE})
    file(MAKE_DIRECTORY ${dir})
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${dir}
      TEST_PREFIX "${NOVEK_OTHER_BLAS_CORE}/"
      PROPERTIES ENVIRONMENT "OPENBLAS_CORETYPE=${NOVEK_OTHER_BLAS_CORE}")
  endif()
endfunction()

# novek_bench(<name> <sources>... [LIBS <targets>...])
# A plain benchmark program bench_<name>; benchmarks print their own figures
# and are never run by the tests. They time the work with subnormal numbers
# flushed to zero, as the program does (bench/fpmode.cpp).
function(novek_bench name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  add_executable(bench_${name} ${A_UNPARSED_ARGUMENTS} ${CMAKE_SOURCE_DIR}/bench/fpmode.cpp)
  target_link_libraries(bench_${name} PRIVATE ${A_LIBS} novek_host)
  novek_register_services(bench_${name} ${A_LIBS})
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  novek_settings(bench_${name})
endfunction()
