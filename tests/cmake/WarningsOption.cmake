# Configures the tree twice (no build): a plain configure, as a user or a
# packager runs it, compiles with warnings but not as errors;
# VOXMIRE_WARNINGS_AS_ERRORS=ON (the project's own builds) makes them errors.
# Usage: cmake -DSOURCE=<tree> -DWORK=<scratch dir> -DGENERATOR=<generator> -P WarningsOption.cmake
foreach(mode IN ITEMS plain errors)
  set(dir "${WORK}/${mode}")
  file(REMOVE_RECURSE "${dir}")
  set(extra)
  if(mode STREQUAL "errors")
    set(extra -DVOXMIRE_WARNINGS_AS_ERRORS=ON)
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${dir}" -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=Release
            -DVOXMIRE_BUILD_TESTS=OFF -DVOXMIRE_BUILD_BENCH=OFF -DVOXMIRE_BUILD_CLIENT=OFF ${extra}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configure (${mode}) failed: ${errors}")
  endif()
  file(READ "${dir}/compile_commands.json" commands)
  string(FIND "${commands}" "-Wall" wall)
  string(FIND "${commands}" "-Werror" werror)
  if(wall EQUAL -1)
    message(FATAL_ERROR "${mode}: the compile commands have no -Wall")
  endif()
  if(mode STREQUAL "plain" AND NOT werror EQUAL -1)
    message(FATAL_ERROR "a plain configure makes warnings errors")
  endif()
  if(mode STREQUAL "errors" AND werror EQUAL -1)
    message(FATAL_ERROR "VOXMIRE_WARNINGS_AS_ERRORS=ON does not make warnings errors")
  endif()
  file(REMOVE_RECURSE "${dir}")
endforeach()
