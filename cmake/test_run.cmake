# The tests run with scripts/test.sh, which gives them the tests' Wine prefix, a virtual display
# with Wine's desktop held, a network of their own and the build folder's run lock. CTest started
# any other way stops before the first test, saying so: test_run_guard.cmake.in, included by
# every test folder's CTestTestfile.cmake.
set(TEST_RUN_COMMAND ${PROJECT_SOURCE_DIR}/scripts/test.sh)
if(NOT PROJECT_BINARY_DIR STREQUAL "${PROJECT_SOURCE_DIR}/build")
  set(TEST_RUN_COMMAND "BUILD=${PROJECT_BINARY_DIR} ${TEST_RUN_COMMAND}")
endif()
set(TEST_RUN_GUARD ${PROJECT_BINARY_DIR}/test_run_guard.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/test_run_guard.cmake.in ${TEST_RUN_GUARD} @ONLY)

# guard_test_runs(<dir>): the guard in <dir> and every folder below it.
function(guard_test_runs dir)
  set_property(DIRECTORY ${dir} APPEND PROPERTY TEST_INCLUDE_FILES ${TEST_RUN_GUARD})
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    guard_test_runs(${sub})
  endforeach()
endfunction()
