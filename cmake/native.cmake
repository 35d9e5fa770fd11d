# Native build: the logic as libraries, unit-tested with GoogleTest.
find_package(GTest REQUIRED)

# The sanitizer build (build/asan): every target with AddressSanitizer and
# UndefinedBehaviorSanitizer, stopping at the first report.
option(KAMBRELIX_SANITIZE "Build everything with -fsanitize=address,undefined" OFF)
if(KAMBRELIX_SANITIZE)
  set(KAMBRELIX_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${KAMBRELIX_SANITIZER_FLAGS} -g)
  add_link_options(${KAMBRELIX_SANITIZER_FLAGS})
endif()
# The libFuzzer targets of tests/fuzz need clang: on by default with clang,
# and an error, not a silent skip, when asked for with another compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(KAMBRELIX_FUZZ_DEFAULT ON)
else()
  set(KAMBRELIX_FUZZ_DEFAULT OFF)
endif()
option(KAMBRELIX_FUZZ "Build the libFuzzer targets of tests/fuzz (clang)" ${KAMBRELIX_FUZZ_DEFAULT})

add_library(kambrelix_shared STATIC ${SHARED_LOGIC_SOURCES})
target_include_directories(kambrelix_shared PUBLIC ${CMAKE_SOURCE_DIR})

add_library(kambrelix_hook STATIC ${HOOK_LOGIC_SOURCES})
target_link_libraries(kambrelix_hook PUBLIC kambrelix_shared)

add_library(kambrelix_controller STATIC ${CONTROLLER_LOGIC_SOURCES})
# Download Rates reads and writes the rates with the rates tool's own code.
target_link_libraries(kambrelix_controller PUBLIC kambrelix_shared eurorate_logic)

add_library(kambrelix_helper STATIC ${HELPER_LOGIC_SOURCES})
target_include_directories(kambrelix_helper PUBLIC ${CMAKE_SOURCE_DIR})

kambrelix_sources(UNIT_TEST_SOURCES tests/unit
  capture_test.cpp clipboard_test.cpp controller_build_check_test.cpp controller_commands_test.cpp controller_helper_watch_test.cpp controller_rates_download_test.cpp controller_startup_test.cpp
  controller_user_rate_test.cpp convert_test.cpp editor_model_test.cpp key_handler_test.cpp headers_together_test.cpp
  helper_command_line_test.cpp helper_thread_hooks_test.cpp resource_images_test.cpp settings_block_test.cpp typeahead_test.cpp typing_test.cpp)
kambrelix_sources(FAKE_SOURCES tests/fakes fake_controller_platform.cpp fake_hook_platform.cpp key_queue.cpp key_text.cpp)
add_executable(unit_tests ${UNIT_TEST_SOURCES} ${FAKE_SOURCES})
target_include_directories(unit_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(unit_tests PRIVATE kambrelix_hook kambrelix_controller kambrelix_helper GTest::gtest_main)
target_compile_definitions(unit_tests PRIVATE KAMBRELIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
include(GoogleTest)
gtest_discover_tests(unit_tests PROPERTIES LABELS unit)

add_subdirectory(tools/eurorate)
if(KAMBRELIX_FUZZ)
  add_subdirectory(tests/fuzz)
endif()
add_subdirectory(bench)
