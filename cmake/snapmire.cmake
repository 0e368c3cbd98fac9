# Helpers shared by every module's CMakeLists.txt.
include(GoogleTest)

# snapmire_module(NAME [DEPS...] [NATIVE files...] [WEB files...])
# A static library whose sources are every .cpp in the calling folder (tests/ and bench/ excluded).
# Files listed under NATIVE are built only for the desktop, files under WEB only for the browser
# (the platform layer: SDL on the desktop, emscripten's html5 API in the browser).
function(snapmire_module name)
  cmake_parse_arguments(M "" "" "DEPS;NATIVE;WEB" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(EMSCRIPTEN)
    set(skip ${M_NATIVE})
  else()
    set(skip ${M_WEB})
  endif()
  foreach(f ${skip})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# The system's UI font (fonts-dejavu-core): the desktop game reads it there, the browser build packs
# a copy into its data file.
set(SNAPMIRE_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

# The SDL library on the desktop; nothing in the browser, where the web platform files stand in.
if(EMSCRIPTEN)
  set(SNAPMIRE_SDL "")
else()
  set(SNAPMIRE_SDL SDL2::SDL2)
endif()

# snapmire_tests(NAME DEPS...): one test executable from every .cpp in ./tests.
function(snapmire_tests name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# snapmire_bench(NAME DEPS...): one benchmark executable from every .cpp in ./bench, built into build/*/bench.
function(snapmire_bench name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SNAPMIRE_BENCH_DIR})
endfunction()
