# The include check itself: run over a small tree with one wrong include per rule and a
# few right ones, it must fail and name exactly the wrong ones.
#   cmake -DCHECK=<IncludeDirection.cmake> -DFIXTURE=<folder> -P IncludeDirectionCatches.cmake
execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${FIXTURE} -P "${CHECK}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with wrong includes:\n${all}")
endif()
set(expected
  "platform/render/Knows.h includes \"game/World/GameWorld.h\""
  "platform/stage/Knows.cpp includes \"platform/voxel/World.h\""
  "platform/stage/core/Knows.h includes \"platform/stage/scene/GameObject.h\""
  "platform/voxel/Knows.h includes \"platform/render/ChunkMesher.h\""
  "kivo/Runtime/Knows.h includes \"game/Engine/Manager/ServiceLocator.h\""
  "game/World/Knows.h includes <platform/render/GlWindow.h>"
  "platform/phone/Knows.h includes \"platform/voxel/World.h\""
  "platform/voxel/Climbs.h includes \"../../game/World/GameWorld.h\""
)
foreach(line IN LISTS expected)
  string(FIND "${all}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name: ${line}\n${all}")
  endif()
endforeach()
string(REGEX MATCHALL "includes [\"<]" named "${all}")
list(LENGTH named count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "the check named ${count} includes, not ${wanted}:\n${all}")
endif()
