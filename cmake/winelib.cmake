# Helpers for Winelib targets: resources and test programs run under Wine.

# wrc_compile(<out-var> <rc-file path>): compiles a .rc into a .res; everything in the
# .rc file's folder counts as its input.
function(wrc_compile out rcfile)
  get_filename_component(name ${rcfile} NAME_WE)
  get_filename_component(dir ${rcfile} DIRECTORY)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${name}.res)
  file(GLOB_RECURSE deps CONFIGURE_DEPENDS ${dir}/*)
  add_custom_command(OUTPUT ${res}
    COMMAND ${WRC_EXECUTABLE} --nostdinc -I${WINE_INCLUDE_DIR} -I${dir} -o ${res} ${rcfile}
    DEPENDS ${deps}
    COMMENT "wrc ${name}.rc")
  set(${out} ${res} PARENT_SCOPE)
endfunction()

# The Win32 import libraries every program target links.
set(WIN32_LIBS user32 gdi32 comctl32 comdlg32 shell32 shlwapi ole32 oleaut32 uuid
    version ws2_32 msimg32 advapi32 dwmapi imm32)

# Runs a test program under Wine for CTest (its output through a file, a hang shown and ended).
set(WINE_TEST ${PROJECT_SOURCE_DIR}/scripts/wine-test.sh)

# wine_gtest(<name> SOURCES ... LIBS ...): a GoogleTest program run under Wine by CTest
function(wine_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${name}.exe)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_options(${name} PRIVATE -mconsole)
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gtest_main pthread ${WIN32_LIBS})
  add_test(NAME ${name} COMMAND ${WINE_TEST} $<TARGET_FILE:${name}>.so)
  # Above the runner's own bound for a hung program (1200 s and 180 s of report).
  set_tests_properties(${name} PROPERTIES TIMEOUT 1500)
endfunction()
