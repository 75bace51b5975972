# Real faults injected into whole runs of the tool: a full disk, memory
# running out, read errors, a file shrinking under the tool, the process
# killed during the save. Native Linux only: they use fork, resource limits
# and ptrace.
if(NOT WIN32)
  # wadgenerator comes from cmake/Tools.cmake; names resolve at generate time.
  add_executable(fault_memory_runner FaultMemoryRunner.cpp)
  target_link_libraries(fault_memory_runner PRIVATE workflow wadgenerator testsupport)

  add_executable(fault_tests FaultLimitTest.cpp FaultSyscallTest.cpp)
  target_link_libraries(fault_tests PRIVATE workflow wadgenerator)
  target_compile_definitions(fault_tests PRIVATE VORNWAD_FAULT_MEMORY_RUNNER="$<TARGET_FILE:fault_memory_runner>")
  add_dependencies(fault_tests fault_memory_runner)
  vornwad_add_gtest(fault_tests)
endif()
