# Windows build: the two 32-bit deliverables and their binary checks.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The win64 build's folder (scripts/build makes it first): its TALVOR64.exe
# and MERVINTA64.dll go into the package and into the 64-bit end-to-end cases.
set(KAMBRELIX_WIN64_DIR "" CACHE PATH "folder of the win64 build's TALVOR64.exe and MERVINTA64.dll")
kambrelix_require_files("the win64 build's pair (build build/win64 first and set KAMBRELIX_WIN64_DIR to it)"
  ${KAMBRELIX_WIN64_DIR}/TALVOR64.exe ${KAMBRELIX_WIN64_DIR}/MERVINTA64.dll)

# Nothing but system DLLs at run time: the C++ and GCC runtimes go in statically.
set(KAMBRELIX_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

add_library(MERVINTA SHARED ${SHARED_LOGIC_SOURCES} ${HOOK_LOGIC_SOURCES}
  ${CMAKE_SOURCE_DIR}/hook/win32/mervinta.cpp
  ${CMAKE_SOURCE_DIR}/hook/win32/mervinta.def)
set_target_properties(MERVINTA PROPERTIES PREFIX "" OUTPUT_NAME MERVINTA)
target_include_directories(MERVINTA PRIVATE ${CMAKE_SOURCE_DIR})
# The hook runs inside every process: no exceptions, no unwinding tables to drag
# in, and optimised for size, since it is mapped into each of them.
target_compile_options(MERVINTA PRIVATE -Os -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables)
target_link_options(MERVINTA PRIVATE ${KAMBRELIX_STATIC_RUNTIME} -Wl,--kill-at)
target_link_libraries(MERVINTA PRIVATE user32 kernel32)
include(cmake/build_mark.cmake)
kambrelix_build_mark(MERVINTA WITH_RESOURCE)

add_subdirectory(controller/win32)
add_subdirectory(tools/win32)

add_test(NAME mervinta_exports_and_imports
  COMMAND ${CMAKE_SOURCE_DIR}/tests/binary/check_pe.sh $<TARGET_FILE:MERVINTA>
          --exports "INSTALLHOOK MERVINTAPROC UNINSTALLHOOK WEP"
          --imports-within "KERNEL32.dll USER32.dll msvcrt.dll")
set_tests_properties(mervinta_exports_and_imports PROPERTIES LABELS binary)

# The package carries the 64-bit pair too.
add_test(NAME package_holds_both_widths
  COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
          ${CMAKE_SOURCE_DIR}/tests/binary/check_package.sh ${CMAKE_BINARY_DIR}/kambrelix-win32.zip
          TALVOR.exe MERVINTA.dll TALVOR64.exe MERVINTA64.dll README.txt)
set_tests_properties(package_holds_both_widths PROPERTIES LABELS binary)

add_subdirectory(tests/e2e)
