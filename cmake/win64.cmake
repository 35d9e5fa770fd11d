# 64-bit Windows build: the hook library for 64-bit processes and the helper
# that puts it on their threads, with their binary checks. The 32-bit build
# packs and tests them beside its own deliverables.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(KAMBRELIX_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

add_library(MERVINTA64 SHARED ${SHARED_LOGIC_SOURCES} ${HOOK_LOGIC_SOURCES}
  ${CMAKE_SOURCE_DIR}/hook/win32/mervinta.cpp
  ${CMAKE_SOURCE_DIR}/hook/win32/mervinta64.def)
set_target_properties(MERVINTA64 PROPERTIES PREFIX "" OUTPUT_NAME MERVINTA64)
target_include_directories(MERVINTA64 PRIVATE ${CMAKE_SOURCE_DIR})
# x64 unwinding is table-driven: the tables stay, so that the system can walk
# the stack through the hook (an exception the host handles, a debugger).
target_compile_options(MERVINTA64 PRIVATE -Os -fno-exceptions -fno-rtti)
target_link_options(MERVINTA64 PRIVATE ${KAMBRELIX_STATIC_RUNTIME})
target_link_libraries(MERVINTA64 PRIVATE user32 kernel32)

add_executable(TALVOR64 WIN32 ${HELPER_LOGIC_SOURCES} ${CMAKE_SOURCE_DIR}/helper/win32/talvor64.cpp)
set_target_properties(TALVOR64 PROPERTIES OUTPUT_NAME TALVOR64)
target_include_directories(TALVOR64 PRIVATE ${CMAKE_SOURCE_DIR})
target_link_options(TALVOR64 PRIVATE ${KAMBRELIX_STATIC_RUNTIME} -mwindows)
target_link_libraries(TALVOR64 PRIVATE user32 kernel32)
# The helper loads the library itself, from its own folder, once it runs.
add_dependencies(TALVOR64 MERVINTA64)
# Both carry the build mark the 32-bit controller checks.
include(cmake/build_mark.cmake)
kambrelix_build_mark(MERVINTA64 WITH_RESOURCE)
kambrelix_build_mark(TALVOR64 WITH_RESOURCE)
kambrelix_manifest(TALVOR64)

add_test(NAME mervinta64_exports_and_imports
  COMMAND ${CMAKE_COMMAND} -E env OBJDUMP=x86_64-w64-mingw32-objdump
          ${CMAKE_SOURCE_DIR}/tests/binary/check_pe.sh $<TARGET_FILE:MERVINTA64>
          --exports "INSTALLHOOK MERVINTAPROC UNINSTALLHOOK WEP"
          --imports-within "KERNEL32.dll USER32.dll msvcrt.dll" --unwind-tables)
add_test(NAME talvor64_imports
  COMMAND ${CMAKE_COMMAND} -E env OBJDUMP=x86_64-w64-mingw32-objdump
          ${CMAKE_SOURCE_DIR}/tests/binary/check_pe.sh $<TARGET_FILE:TALVOR64>
          --imports-within "KERNEL32.dll USER32.dll msvcrt.dll")
set_tests_properties(mervinta64_exports_and_imports talvor64_imports PROPERTIES LABELS binary)

# kbx_bench64.exe: scripts/bench's timings of MERVINTA64.dll under Wine, from
# the 32-bit build's source; never run by the tests.
add_executable(kbx_bench64 ${CMAKE_SOURCE_DIR}/tools/win32/kbx_bench.cpp ${SHARED_LOGIC_SOURCES})
target_include_directories(kbx_bench64 PRIVATE ${CMAKE_SOURCE_DIR})
target_link_options(kbx_bench64 PRIVATE ${KAMBRELIX_STATIC_RUNTIME} -mconsole)
target_link_libraries(kbx_bench64 PRIVATE user32 kernel32)
