# The window's tests: the real form in-process, driven through Windows
# messages under Wine, and the real program started with a file.
if(WIN32 AND TARGET vornwad_form)
  add_executable(window_tests WindowTest.cpp)
  target_link_libraries(window_tests PRIVATE vornwad_form)
  add_dependencies(window_tests VornWadPellmar)  # started by the start-up test
  vornwad_add_gtest(window_tests)
  set_tests_properties(window_tests PROPERTIES TIMEOUT 120)
endif()
