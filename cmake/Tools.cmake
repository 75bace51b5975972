# Native-only tools: the file generator, the benchmarks and the fuzzer.

# Large realistic files from a seed, for benchmarks, fault tests and the
# fuzzer's seed corpus.
add_library(wadgenerator STATIC ${PROJECT_SOURCE_DIR}/tools/generator/WadGenerator.cpp)
target_include_directories(wadgenerator PUBLIC ${PROJECT_SOURCE_DIR}/tools/generator)
target_link_libraries(wadgenerator PUBLIC wad)

add_executable(wadgen ${PROJECT_SOURCE_DIR}/tools/generator/WadGen.cpp)
target_link_libraries(wadgen PRIVATE wadgenerator)

if(VORNWAD_TESTS)
  include(GoogleTest)  # test discovery at this directory's level too
  add_executable(generator_tests ${PROJECT_SOURCE_DIR}/tools/generator/WadGeneratorTest.cpp)
  target_link_libraries(generator_tests PRIVATE wadgenerator reorganizer)
  vornwad_add_gtest(generator_tests)
endif()

# Google Benchmark cases for the load, the fix and the save.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(wad_bench ${PROJECT_SOURCE_DIR}/bench/WadBench.cpp)
  target_link_libraries(wad_bench PRIVATE wadgenerator reorganizer benchmark::benchmark)
endif()

# The fuzzer needs clang's libFuzzer; fuzz/run.sh configures such a build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Coverage feedback from the code under test, not just from the harness.
  target_compile_options(wad PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(reorganizer PRIVATE -fsanitize=fuzzer-no-link)
  add_executable(fuzz_wad ${PROJECT_SOURCE_DIR}/fuzz/FuzzWad.cpp)
  target_compile_options(fuzz_wad PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_wad PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_wad PRIVATE reorganizer wad)
endif()
