# The build mark (shared/win32/build_mark.rc) and the header it and the
# controller take the build id from, regenerated at every build and
# rewritten only when the sources changed.
enable_language(RC)
set(KAMBRELIX_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(KAMBRELIX_BUILD_ID_HEADER ${KAMBRELIX_GENERATED_DIR}/kambrelix_build_id.h)
add_custom_target(kambrelix_build_id
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${KAMBRELIX_BUILD_ID_HEADER}
          -P ${CMAKE_SOURCE_DIR}/cmake/build_id.cmake
  BYPRODUCTS ${KAMBRELIX_BUILD_ID_HEADER}
  COMMENT "Build id"
  VERBATIM)
set(KAMBRELIX_BUILD_MARK ${CMAKE_SOURCE_DIR}/shared/win32/build_mark.rc)
set_source_files_properties(${KAMBRELIX_BUILD_MARK} PROPERTIES OBJECT_DEPENDS ${KAMBRELIX_BUILD_ID_HEADER})

# kambrelix_build_mark(TARGET [WITH_RESOURCE]): TARGET sees the build id
# header; with WITH_RESOURCE it carries the mark as a resource too.
function(kambrelix_build_mark target)
  add_dependencies(${target} kambrelix_build_id)
  target_include_directories(${target} PRIVATE ${KAMBRELIX_GENERATED_DIR})
  if(ARGN)
    target_sources(${target} PRIVATE ${KAMBRELIX_BUILD_MARK})
  endif()
endfunction()
