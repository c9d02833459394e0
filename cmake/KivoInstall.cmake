# Kivo ships like a library: `cmake --install` puts under the prefix its public
# headers (kivo/Runtime/Kivo, with the interfaces a native half implements),
# the part of the engine layer it stands on (platform/stage: core, tasks, scene,
# storage) and the desktop's native half (platform/phone), their static
# libraries, a CMake package
#   find_package(Kivo 2.7) -> Kivo::Kivo, Kivo::Stage, Kivo::DesktopHalf
#                             (and Kivo::Android, the JNI platform halves, when built)
# and the Java half's sources in share/kivo/java. Kivo's internal headers
# (kivo/Runtime/Kivo/Internal) are not installed.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# One version, the library's own (PluginManager::Version, which the native half is told).
file(STRINGS "${CMAKE_SOURCE_DIR}/kivo/Runtime/Kivo/PluginManager.h" kivo_version_line
     REGEX "Version = \"[0-9]+\\.[0-9]+\\.[0-9]+\"")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" KIVO_VERSION "${kivo_version_line}")
if(NOT KIVO_VERSION)
  message(FATAL_ERROR "Kivo's version was not found in PluginManager.h")
endif()

# Kivo::Stage is the part of the engine layer Kivo links: core, tasks, scene, storage.
set(kivo_stage_groups core tasks scene storage)
add_library(voxmire_kivo_stage INTERFACE)
set_target_properties(voxmire_kivo_stage PROPERTIES EXPORT_NAME Stage)
set(kivo_installed_targets voxmire_kivo_stage)
foreach(group IN LISTS kivo_stage_groups)
  target_link_libraries(voxmire_kivo_stage INTERFACE voxmire_stage_${group})
  set_target_properties(voxmire_stage_${group} PROPERTIES EXPORT_NAME Stage_${group})
  list(APPEND kivo_installed_targets voxmire_stage_${group})
endforeach()
set_target_properties(voxmire_kivo PROPERTIES EXPORT_NAME Kivo)
set_target_properties(voxmire_phone PROPERTIES EXPORT_NAME DesktopHalf)
list(APPEND kivo_installed_targets voxmire_kivo voxmire_phone)
if(TARGET voxmire_kivo_android)
  set_target_properties(voxmire_kivo_android PROPERTIES EXPORT_NAME Android)
  list(APPEND kivo_installed_targets voxmire_kivo_android)
endif()
install(TARGETS ${kivo_installed_targets} EXPORT KivoTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# Headers keep their paths from the repository root, as the sources include them.
file(GLOB kivo_public_headers "${CMAKE_SOURCE_DIR}/kivo/Runtime/Kivo/*.h")
install(FILES ${kivo_public_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kivo/Runtime/Kivo)
foreach(group IN LISTS kivo_stage_groups)
  file(GLOB stage_headers "${CMAKE_SOURCE_DIR}/platform/stage/${group}/*.h")
  install(FILES ${stage_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/platform/stage/${group})
endforeach()
file(GLOB phone_headers "${CMAKE_SOURCE_DIR}/platform/phone/*.h")
install(FILES ${phone_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/platform/phone)
if(TARGET voxmire_kivo_android)
  file(GLOB android_headers "${CMAKE_SOURCE_DIR}/kivo/Android/Kivo/Internal/*.h")
  install(FILES ${android_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kivo/Android/Kivo/Internal)
  get_target_property(kivo_java_jar voxmire_kivo_java JAR_FILE)
  install(FILES "${kivo_java_jar}" DESTINATION ${CMAKE_INSTALL_DATADIR}/kivo/java)
endif()
# The Java half's sources, for an Android build to compile with its app.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/kivo/Android/java/" DESTINATION ${CMAKE_INSTALL_DATADIR}/kivo/java
        FILES_MATCHING PATTERN "*.java")

set(kivo_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Kivo)
install(EXPORT KivoTargets NAMESPACE Kivo:: DESTINATION ${kivo_package_dir})
configure_package_config_file("${CMAKE_SOURCE_DIR}/cmake/KivoConfig.cmake.in"
                              "${CMAKE_BINARY_DIR}/KivoConfig.cmake" INSTALL_DESTINATION ${kivo_package_dir}
                              PATH_VARS CMAKE_INSTALL_DATADIR)
write_basic_package_version_file("${CMAKE_BINARY_DIR}/KivoConfigVersion.cmake" VERSION ${KIVO_VERSION}
                                 COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_BINARY_DIR}/KivoConfig.cmake" "${CMAKE_BINARY_DIR}/KivoConfigVersion.cmake"
        DESTINATION ${kivo_package_dir})
