# The program: its code as a static library (shared with the tests) and the executable,
# whose one source of its own is the application object.
file(GLOB PROGRAM_SOURCES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/controls/*.cpp ${PROJECT_SOURCE_DIR}/recorder/*.cpp
     ${PROJECT_SOURCE_DIR}/output/*.cpp ${PROJECT_SOURCE_DIR}/editor/*.cpp)
list(REMOVE_ITEM PROGRAM_SOURCES ${PROJECT_SOURCE_DIR}/recorder/TheApp.cpp)
wrc_compile(MIRELANT_RES ${PROJECT_SOURCE_DIR}/resources/mirelant.rc)
add_custom_target(mirelant_res DEPENDS ${MIRELANT_RES})
set(MIRELANT_RES ${MIRELANT_RES} CACHE INTERNAL "compiled resources of the program")

add_library(mirelant_core STATIC ${PROGRAM_SOURCES})
target_include_directories(mirelant_core PUBLIC
    ${PROJECT_SOURCE_DIR}/controls ${PROJECT_SOURCE_DIR}/recorder ${PROJECT_SOURCE_DIR}/output
    ${PROJECT_SOURCE_DIR}/editor ${PROJECT_SOURCE_DIR}/resources)
target_link_libraries(mirelant_core PUBLIC mfc cximage cef webp webpmux webpdemux png jpeg gif z)

add_executable(mirelant ${PROJECT_SOURCE_DIR}/recorder/TheApp.cpp)
add_dependencies(mirelant mirelant_res)
set_target_properties(mirelant PROPERTIES OUTPUT_NAME mirelant.exe RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_link_options(mirelant PRIVATE -mwindows -municode)
target_link_libraries(mirelant PRIVATE mirelant_core ${MIRELANT_RES})

include(${PROJECT_SOURCE_DIR}/cmake/filter_tables.cmake)
add_dependencies(mirelant filter_tables)
