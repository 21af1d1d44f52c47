# The colour lookup tables 1.fff ... 15.fff, written beside the program by a host generator.
find_program(HOST_CXX NAMES g++ c++ PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(FILTER_GEN_SRC ${PROJECT_SOURCE_DIR}/scripts/filters/make_filter_tables.cpp)
set(FILTER_GEN ${PROJECT_BINARY_DIR}/host/make_filter_tables)
add_custom_command(OUTPUT ${FILTER_GEN}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/host
  COMMAND ${HOST_CXX} -O2 -std=c++17 -o ${FILTER_GEN} ${FILTER_GEN_SRC} -lpng
  DEPENDS ${FILTER_GEN_SRC}
  COMMENT "host generator of the filter tables")
set(FILTER_TABLE_FILES)
foreach(n RANGE 1 15)
  list(APPEND FILTER_TABLE_FILES ${PROJECT_BINARY_DIR}/${n}.fff)
endforeach()
add_custom_command(OUTPUT ${FILTER_TABLE_FILES}
  COMMAND ${FILTER_GEN} ${PROJECT_BINARY_DIR}
  DEPENDS ${FILTER_GEN}
  COMMENT "filter tables 1.fff ... 15.fff")
add_custom_target(filter_tables ALL DEPENDS ${FILTER_TABLE_FILES})
