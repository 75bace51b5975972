add_executable(reorganizer_tests
  ReorganizerFrameTest.cpp
  ReorganizerTablesTest.cpp
  ReorganizerKeyframeTest.cpp
  ReorganizerCommandTest.cpp
  ReorganizerFailureTest.cpp
  ReorganizerPropertyTest.cpp
)
target_link_libraries(reorganizer_tests PRIVATE reorganizer)
vornwad_add_gtest(reorganizer_tests)
