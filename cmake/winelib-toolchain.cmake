# Winelib: Win32 programs built with Wine's compiler drivers on Linux.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER winegcc)
set(CMAKE_CXX_COMPILER wineg++)
find_program(WRC_EXECUTABLE wrc REQUIRED)
set(WINE_INCLUDE_DIR /usr/include/wine/wine/windows)
