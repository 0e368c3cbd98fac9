# The browser build (emscripten): what the desktop build finds as packages, set up by hand.
#
# Header-only libraries (JSON, vector maths, stb) are the host's Debian packages, reached through a
# folder of links so that none of the host's other headers can shadow emscripten's own C and C++
# library. Recast/Detour is compiled from Debian's source package (cmake/web_recast.cmake). Compiled
# libraries the browser does not have (SDL, SQLite) are left out: the web platform files stand in
# for them.
set(SNAPMIRE_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${SNAPMIRE_HOST_HEADERS})
foreach(dir nlohmann glm stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "the browser build needs /usr/include/${dir} (run ./x deps)")
  endif()
  if(NOT EXISTS ${SNAPMIRE_HOST_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${SNAPMIRE_HOST_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${SNAPMIRE_HOST_HEADERS})
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${SNAPMIRE_HOST_HEADERS})
include_directories(SYSTEM ${SNAPMIRE_HOST_HEADERS})

# Exceptions are caught, as on the desktop: a damaged data file shows its error screen instead of
# stopping the page (emscripten leaves catching off unless asked). WebAssembly's own exceptions
# (every current browser has them) make the wasm some 190 KB smaller than emscripten's script-based
# ones. The coroutine library is the experimental one here on purpose
# (engine/core/compat/coroutine.h), so the compiler's notice about it is not needed.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

include(${CMAKE_CURRENT_LIST_DIR}/web_recast.cmake)

