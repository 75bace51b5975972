# The one-window program (Windows only): the main form on the thin Win32
# layer, its resources, and the executable.
enable_language(RC)

# An object library, so that the form's resources (the button glyph) reach
# every program that links it: the executable and the window tests.
add_library(vornwad_form OBJECT
  ${CMAKE_SOURCE_DIR}/ui/VornWadPellmar_Main.cpp
  ${CMAKE_SOURCE_DIR}/res/VornWadPellmar_Main.rc
)
target_include_directories(vornwad_form PUBLIC ${CMAKE_SOURCE_DIR}/ui ${CMAKE_SOURCE_DIR}/res)
target_link_libraries(vornwad_form PUBLIC workflow win32gui)
set_source_files_properties(${CMAKE_SOURCE_DIR}/res/VornWadPellmar_Main.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/res/LoadFileSB.bmp)

add_executable(VornWadPellmar WIN32
  ${CMAKE_SOURCE_DIR}/VornWadPellmar.cpp
  ${CMAKE_SOURCE_DIR}/res/VornWadPellmar.rc
)
target_link_libraries(VornWadPellmar PRIVATE vornwad_form)
set_source_files_properties(${CMAKE_SOURCE_DIR}/res/VornWadPellmar.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/res/VornWadPellmar.ico;${CMAKE_SOURCE_DIR}/res/VornWadPellmar.manifest")
