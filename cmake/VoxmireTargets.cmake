# Shared settings for every target of ours: warnings on (errors with
# VOXMIRE_WARNINGS_AS_ERRORS), the include root is the repository, sanitizers
# when asked for.

set(VOXMIRE_ROOT "${CMAKE_SOURCE_DIR}")
set(VOXMIRE_CONTENT_DIR "${CMAKE_SOURCE_DIR}/content")

set(VOXMIRE_SANITIZE_FLAGS "")
if(VOXMIRE_SANITIZE)
  set(VOXMIRE_SANITIZE_FLAGS "-fsanitize=${VOXMIRE_SANITIZE}" "-fno-omit-frame-pointer" "-fno-sanitize-recover=all")
  add_compile_options(${VOXMIRE_SANITIZE_FLAGS})
  add_link_options(${VOXMIRE_SANITIZE_FLAGS})
endif()

function(voxmire_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(VOXMIRE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Installed targets (Kivo's package) find their headers under the prefix's include folder.
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${VOXMIRE_ROOT}> $<INSTALL_INTERFACE:include>)
  target_compile_definitions(${target} PUBLIC $<BUILD_INTERFACE:VOXMIRE_CONTENT_DIR="${VOXMIRE_CONTENT_DIR}">)
endfunction()

# A library made of every source below its folder, except the subfolders named
# after EXCLUDE (each a library of its own).
# voxmire_library(target [EXCLUDE folder...])
function(voxmire_library target)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(folder IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  if(NOT sources)
    # A layer that has no code yet still links.
    set(placeholder "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    file(WRITE "${placeholder}" "namespace { [[maybe_unused]] int empty_layer = 0; }\n")
    set(sources "${placeholder}")
  endif()
  add_library(${target} STATIC ${sources})
  voxmire_defaults(${target})
endfunction()

# One test executable per layer, each file a unit, every gtest case a ctest test.
# voxmire_tests(target lib... [LABELS label...] [SOURCES file...] [PREFIX text])
# Without SOURCES, every *.cpp of the folder. One label per executable (default
# "unit"); label "threads" puts the tests in the ThreadSanitizer run. PREFIX
# starts every test's name (for sources built into two executables).
function(voxmire_tests target)
  cmake_parse_arguments(ARG "" "PREFIX" "LABELS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  voxmire_defaults(${target})
  target_link_libraries(${target} PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX "${ARG_PREFIX}"
    PROPERTIES ENVIRONMENT "VOXMIRE_CONTENT=${VOXMIRE_CONTENT_DIR}" LABELS "${labels}")
endfunction()
