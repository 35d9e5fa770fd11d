# Native build: the logic as libraries, unit-tested with GoogleTest.
find_package(GTest REQUIRED)

add_library(kambrelix_shared STATIC ${SHARED_LOGIC_SOURCES})
target_include_directories(kambrelix_shared PUBLIC ${CMAKE_SOURCE_DIR})

add_library(kambrelix_hook STATIC ${HOOK_LOGIC_SOURCES})
target_link_libraries(kambrelix_hook PUBLIC kambrelix_shared)

if(CONTROLLER_LOGIC_SOURCES)
  add_library(kambrelix_controller STATIC ${CONTROLLER_LOGIC_SOURCES})
  target_link_libraries(kambrelix_controller PUBLIC kambrelix_shared)
endif()

file(GLOB HELPER_LOGIC_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/helper/*.cpp)
add_library(kambrelix_helper STATIC ${HELPER_LOGIC_SOURCES})
target_include_directories(kambrelix_helper PUBLIC ${CMAKE_SOURCE_DIR})

file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp ${CMAKE_SOURCE_DIR}/tests/fakes/*.cpp)
add_executable(unit_tests ${UNIT_TEST_SOURCES})
target_include_directories(unit_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(unit_tests PRIVATE kambrelix_hook kambrelix_helper GTest::gtest_main)
if(TARGET kambrelix_controller)
  target_link_libraries(unit_tests PRIVATE kambrelix_controller)
endif()
target_compile_definitions(unit_tests PRIVATE KAMBRELIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
include(GoogleTest)
gtest_discover_tests(unit_tests PROPERTIES LABELS unit)

if(EXISTS ${CMAKE_SOURCE_DIR}/tools/CMakeLists.txt)
  add_subdirectory(tools)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/bench/CMakeLists.txt)
  add_subdirectory(bench)
endif()
