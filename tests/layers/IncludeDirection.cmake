# Checks that includes point down the layers only: reads every source and header of the
# layers under ROOT and fails, naming each one, on an include of a layer it must not know.
#   cmake -DROOT=<repository> -P IncludeDirection.cmake
#
# Each rule: a folder, then (after "|", separated by commas) the include prefixes its files
# must not use. A folder's rule also covers its subfolders, except those named by a rule of
# their own ("game/Client/"). The engine layer's groups see only the groups below them
# (platform/stage/README.md), so its libraries cannot depend on each other in a circle; the
# layers above see the groups they link.
if(NOT ROOT)
  message(FATAL_ERROR "IncludeDirection: set ROOT to the repository")
endif()

set(rules
  "platform/stage/|platform/voxel/,platform/render/,platform/phone/,kivo/,game/,app/"
  "platform/stage/core/|platform/stage/tasks/,platform/stage/scene/,platform/stage/physics/,platform/stage/animation/,platform/stage/audio/,platform/stage/ui/,platform/stage/storage/,platform/voxel/,platform/render/,platform/phone/,kivo/,game/,app/"
  "platform/stage/tasks/|platform/stage/scene/,platform/stage/physics/,platform/stage/animation/,platform/stage/audio/,platform/stage/ui/,platform/stage/storage/,platform/voxel/,platform/render/,platform/phone/,kivo/,game/,app/"
  "platform/stage/scene/|platform/stage/physics/,platform/stage/animation/,platform/stage/audio/,platform/stage/ui/,platform/stage/storage/,platform/voxel/,platform/render/,platform/phone/,kivo/,game/,app/"
  "platform/stage/physics/|platform/stage/animation/,platform/stage/audio/,platform/stage/ui/,platform/stage/storage/,platform/voxel/,platform/render/,platform/phone/,kivo/,game/,app/"
  "platform/stage/animation/|platform/stage/audio/,platform/stage/ui/,platform/stage/storage/,platform/voxel/,platform/render/,platform/phone/,kivo/,game/,app/"
  "platform/stage/audio/|platform/stage/physics/,platform/stage/animation/,platform/stage/ui/,platform/stage/storage/,platform/voxel/,platform/render/,platform/phone/,kivo/,game/,app/"
  "platform/stage/ui/|platform/stage/physics/,platform/stage/animation/,platform/stage/audio/,platform/stage/storage/,platform/voxel/,platform/render/,platform/phone/,kivo/,game/,app/"
  "platform/stage/storage/|platform/stage/tasks/,platform/stage/scene/,platform/stage/physics/,platform/stage/animation/,platform/stage/audio/,platform/stage/ui/,platform/voxel/,platform/render/,platform/phone/,kivo/,game/,app/"
  "platform/voxel/|platform/stage/animation/,platform/stage/ui/,platform/render/,platform/phone/,kivo/,game/,app/"
  "platform/render/|platform/phone/,kivo/,game/,app/"
  "platform/phone/|platform/stage/physics/,platform/stage/animation/,platform/stage/audio/,platform/stage/ui/,platform/voxel/,platform/render/,game/,app/"
  "kivo/|platform/stage/physics/,platform/stage/animation/,platform/stage/audio/,platform/stage/ui/,platform/voxel/,platform/render/,platform/phone/,game/,app/"
  "game/|platform/render/,app/"
  "game/Client/|app/"
)

set(folders "")
foreach(rule IN LISTS rules)
  string(FIND "${rule}" "|" bar)
  string(SUBSTRING "${rule}" 0 ${bar} folder)
  list(APPEND folders "${folder}")
endforeach()

set(violations 0)
set(files_read 0)
foreach(rule IN LISTS rules)
  string(FIND "${rule}" "|" bar)
  string(SUBSTRING "${rule}" 0 ${bar} folder)
  math(EXPR rest "${bar} + 1")
  string(SUBSTRING "${rule}" ${rest} -1 forbidden)
  string(REPLACE "," ";" forbidden "${forbidden}")
  if(NOT IS_DIRECTORY "${ROOT}/${folder}")
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}*.h" "${ROOT}/${folder}*.hpp" "${ROOT}/${folder}*.cpp")
  foreach(source IN LISTS sources)
    # A subfolder with a rule of its own is checked by that rule.
    set(own TRUE)
    foreach(other IN LISTS folders)
      string(LENGTH "${other}" other_length)
      string(LENGTH "${folder}" folder_length)
      if(other_length GREATER folder_length)
        string(FIND "${source}" "${other}" at)
        string(FIND "${other}" "${folder}" nested)
        if(at EQUAL 0 AND nested EQUAL 0)
          set(own FALSE)
        endif()
      endif()
    endforeach()
    if(NOT own)
      continue()
    endif()
    math(EXPR files_read "${files_read} + 1")
    file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<][^\">]+[\">]).*$" "\\1" token "${line}")
      string(REGEX REPLACE "^.(.*).$" "\\1" path "${token}")
      # A path that climbs ("../../game/World/GameWorld.h") is found beside the including
      # file first: check it as the repository path it names, and as written.
      set(named "${path}")
      string(FIND "${path}" ".." climbs)
      if(NOT climbs EQUAL -1)
        get_filename_component(source_dir "${source}" DIRECTORY)
        cmake_path(SET beside NORMALIZE "${source_dir}/${path}")
        list(APPEND named "${beside}")
      endif()
      set(wrong FALSE)
      foreach(candidate IN LISTS named)
        foreach(prefix IN LISTS forbidden)
          string(FIND "${candidate}" "${prefix}" at)
          if(at EQUAL 0)
            set(wrong TRUE)
          endif()
        endforeach()
      endforeach()
      if(wrong)
        message(STATUS "${source} includes ${token}, which ${folder} must not know")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(files_read EQUAL 0)
  message(FATAL_ERROR "IncludeDirection: no sources under ${ROOT}")
endif()
if(violations GREATER 0)
  message(FATAL_ERROR "IncludeDirection: ${violations} include(s) against the layers, in ${files_read} files")
endif()
message(STATUS "IncludeDirection: ${files_read} files, every include points down")
