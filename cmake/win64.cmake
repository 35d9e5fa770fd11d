# 64-bit Windows build: the hook library for 64-bit processes and the helper
# that puts it on their threads, with their binary checks. The 32-bit build
# packs and tests them beside its own deliverables.
include(cmake/windows.cmake)

add_subdirectory(hook/win32)
add_subdirectory(helper/win32)
# kbx_bench64.exe: scripts/bench's timings of MERVINTA64.dll under Wine.
add_subdirectory(bench/win32)
