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
  voxmire_precompile_json(${target} "${sources}")
endfunction()

# The sources of a target that read or write JSON (they include the codec,
# directly or through a codec header) share one precompiled nlohmann/json;
# the target's other sources never see it. Worth it from three such sources.
set(VOXMIRE_JSON_CODEC "${VOXMIRE_ROOT}/platform/stage/storage/JsonCodec.h")
set(VOXMIRE_JSON_USER_REGEX "#include \"(platform/stage/storage/JsonCodec|kivo/Runtime/Kivo/Internal/(BridgeRecords|AdReports))[.]h\"")
function(voxmire_precompile_json target sources)
  set(users "")
  set(others "")
  foreach(src IN LISTS sources)
    file(STRINGS "${src}" uses REGEX "${VOXMIRE_JSON_USER_REGEX}" LIMIT_COUNT 1)
    if(uses)
      list(APPEND users "${src}")
    else()
      list(APPEND others "${src}")
    endif()
  endforeach()
  list(LENGTH users count)
  if(count LESS 3)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE "${VOXMIRE_JSON_CODEC}")
  if(others)
    set_source_files_properties(${others} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# A layer's tests: each file a unit, every gtest case a ctest test, in up to
# two programs.
#   voxmire_tests(<layer>_tests lib... [THREADED file...] [EXCLUDE folder...] [SOURCES file...] [PREFIX text])
# THREADED names the files whose tests cross threads (jobs on worker threads,
# replies from the simulated native half, threads of their own): they make
# <layer>_thread_tests, labelled "threads", which the ThreadSanitizer build
# runs. The other files make <layer>_tests, labelled "unit"; a test there that
# hands work to a worker fails (tests/support/SingleThreadCheck.cpp) and says
# where it belongs. Without SOURCES, every *.cpp below the folder but those in
# the EXCLUDE folders (programs of their own). PREFIX starts every test's name
# (for sources built into two programs).
#   voxmire_tests(target lib... LABELS label... [SOURCES file...] [PREFIX text])
# One program with its own labels (such as "jvm"), outside that split.
# VOXMIRE_TEST_KINDS chooses which programs are built ("unit", "threads"; a
# program with its own labels counts as "threads" when they name it, else as
# "unit"); every program joins the target "tests".
function(voxmire_tests target)
  cmake_parse_arguments(ARG "" "PREFIX" "THREADED;EXCLUDE;LABELS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  foreach(folder IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  if(ARG_LABELS)
    if(ARG_THREADED)
      message(FATAL_ERROR "voxmire_tests(${target}): LABELS makes one program; THREADED splits one in two")
    endif()
    set(kind unit)
    if("threads" IN_LIST ARG_LABELS)
      set(kind threads)
    endif()
    if(kind IN_LIST VOXMIRE_TEST_KINDS)
      voxmire_test_program(${target} "${ARG_LABELS}" "${ARG_PREFIX}" "${sources}" ${ARG_UNPARSED_ARGUMENTS})
    endif()
    return()
  endif()
  if(NOT target MATCHES "_tests$")
    message(FATAL_ERROR "voxmire_tests(${target}): the unit program's name ends in _tests")
  endif()
  string(REGEX REPLACE "_tests$" "_thread_tests" thread_target "${target}")
  set(threaded "")
  foreach(file IN LISTS ARG_THREADED)
    set(file "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    if(NOT file IN_LIST sources)
      message(FATAL_ERROR "voxmire_tests(${target}): THREADED file ${file} is not among the tests")
    endif()
    list(APPEND threaded "${file}")
  endforeach()
  set(unit ${sources})
  if(threaded)
    list(REMOVE_ITEM unit ${threaded})
  endif()
  if(unit AND "unit" IN_LIST VOXMIRE_TEST_KINDS)
    voxmire_test_program(${target} unit "${ARG_PREFIX}" "${unit}" voxmire_test_support ${ARG_UNPARSED_ARGUMENTS})
  endif()
  if(threaded AND "threads" IN_LIST VOXMIRE_TEST_KINDS)
    voxmire_test_program(${thread_target} threads "${ARG_PREFIX}" "${threaded}" ${ARG_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# voxmire_test_program(target "labels" "prefix" "sources" lib...)
function(voxmire_test_program target labels prefix sources)
  add_executable(${target} ${sources})
  voxmire_defaults(${target})
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_precompile_headers(${target} REUSE_FROM voxmire_test_support)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX "${prefix}"
    PROPERTIES ENVIRONMENT "VOXMIRE_CONTENT=${VOXMIRE_CONTENT_DIR}" LABELS "${labels}")
  add_dependencies(tests ${target})
endfunction()
