# What the 32-bit and the 64-bit Windows builds share: where the binaries go,
# the static runtimes, the exported names the binary checks expect, and the
# build mark.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Nothing but system DLLs at run time: the C++ and GCC runtimes go in statically.
set(KAMBRELIX_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

# The names other programs bind by, undecorated, as check_pe.sh --exports
# expects them of the built and of the stripped binaries. The .def files are
# what the linker exports; these lists are what the checks hold it to.
set(KAMBRELIX_HOOK_EXPORTS "INSTALLHOOK MERVINTAPROC UNINSTALLHOOK WEP")
set(KAMBRELIX_CONTROLLER_EXPORTS "TALVORPROC USERDEFINEDPROC")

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

# kambrelix_build_mark(TARGET [WITH_RESOURCE]): TARGET sees the build id
# header; with WITH_RESOURCE it carries the mark as a resource too.
function(kambrelix_build_mark target)
  add_dependencies(${target} kambrelix_build_id)
  target_include_directories(${target} PRIVATE ${KAMBRELIX_GENERATED_DIR})
  if(ARGN)
    target_sources(${target} PRIVATE ${KAMBRELIX_BUILD_MARK})
    # A source's properties belong to the folder of the target that builds it.
    get_target_property(folder ${target} SOURCE_DIR)
    set_source_files_properties(${KAMBRELIX_BUILD_MARK} DIRECTORY ${folder} PROPERTIES OBJECT_DEPENDS
      ${KAMBRELIX_BUILD_ID_HEADER})
  endif()
endfunction()
