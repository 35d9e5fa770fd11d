# Windows build: the 32-bit deliverables, the package and installer, the
# end-to-end suite's probe and the suite itself.
include(cmake/windows.cmake)
# The win64 build's folder (scripts/build makes it first): its TALVOR64.exe
# and MERVINTA64.dll go into the package and into the 64-bit end-to-end cases.
set(KAMBRELIX_WIN64_DIR "" CACHE PATH "folder of the win64 build's TALVOR64.exe and MERVINTA64.dll")
kambrelix_require_files("the win64 build's pair (build build/win64 first and set KAMBRELIX_WIN64_DIR to it)"
  ${KAMBRELIX_WIN64_DIR}/TALVOR64.exe ${KAMBRELIX_WIN64_DIR}/MERVINTA64.dll)

add_subdirectory(hook/win32)
add_subdirectory(controller/win32)
add_subdirectory(tools/eurorate/win32)
add_subdirectory(installer)
add_subdirectory(bench/win32)
add_subdirectory(tests/probe)
add_subdirectory(tests/e2e)
