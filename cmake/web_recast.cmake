# Recast/Detour for the browser build: the desktop links Debian's librecast-dev, so the browser build
# compiles the same version from Debian's source package (recastnavigation, pinned below) with
# emscripten. Only the parts the desktop uses are built: Recast, Detour and DetourCrowd, into the
# static library snapmire_recast.
#
# SNAPMIRE_WEB_NAVIGATION says what happens when the sources cannot be had (not cached, no network):
#   REQUIRED  configuring fails, naming the missing file, the cache folder and the address
#   AUTO      (the default) a warning saying the same; the build goes on with our own grid navigator
#             (engine/navigation/nav_grid.cpp, grid_navigation.cpp) behind the same interface
#   OFF       no attempt; the grid navigator
include(${CMAKE_CURRENT_LIST_DIR}/debian_source.cmake)

set(SNAPMIRE_WEB_NAVIGATION AUTO CACHE STRING
    "Recast/Detour in the browser build: REQUIRED, AUTO (without it when its sources cannot be had) or OFF")
set_property(CACHE SNAPMIRE_WEB_NAVIGATION PROPERTY STRINGS REQUIRED AUTO OFF)
set(SNAPMIRE_SOURCE_CACHE "" CACHE PATH "Where fetched source packages are kept (empty: ~/.cache/snapmire/sources)")

# Debian's recastnavigation 1.5.1+git20210215.e75adf8-1, the version of the desktop's librecast-dev;
# the checksums are those of its .dsc.
set(SNAPMIRE_RECAST_VERSION 1.5.1+git20210215.e75adf8-1)
set(SNAPMIRE_RECAST_POOL http://deb.debian.org/debian/pool/main/r/recastnavigation)
set(SNAPMIRE_RECAST_ORIG recastnavigation_1.5.1+git20210215.e75adf8.orig.tar.gz)
set(SNAPMIRE_RECAST_ORIG_SHA256 c647e307d6cc62ba00bfd888e82da83844bf1e72f2c98bed2f1d95bac229b950)
set(SNAPMIRE_RECAST_DEBIAN recastnavigation_1.5.1+git20210215.e75adf8-1.debian.tar.xz)
set(SNAPMIRE_RECAST_DEBIAN_SHA256 040d24076eaa0ea210d9b9206f55cc8bf79fbfaf4fc328feddad779e274f87ad)

# Why the browser build has no Recast/Detour, or empty when it has.
set(SNAPMIRE_WEB_NAVIGATION_MISSING "")

function(snapmire_web_recast)
  if(SNAPMIRE_WEB_NAVIGATION STREQUAL "OFF")
    set(SNAPMIRE_WEB_NAVIGATION_MISSING "SNAPMIRE_WEB_NAVIGATION is OFF" PARENT_SCOPE)
    return()
  endif()
  if(NOT SNAPMIRE_WEB_NAVIGATION MATCHES "^(REQUIRED|AUTO)$")
    message(FATAL_ERROR "SNAPMIRE_WEB_NAVIGATION is '${SNAPMIRE_WEB_NAVIGATION}'; it takes REQUIRED, AUTO or OFF")
  endif()
  snapmire_source_cache(cache)
  set(error "")
  foreach(part ORIG DEBIAN)
    snapmire_fetch_verified(${SNAPMIRE_RECAST_${part}} ${SNAPMIRE_RECAST_${part}_SHA256}
                            "${SNAPMIRE_RECAST_POOL}/${SNAPMIRE_RECAST_${part}}" "${cache}" path_${part} error)
    if(error)
      break()
    endif()
  endforeach()
  set(src ${CMAKE_BINARY_DIR}/_deps/recastnavigation-${SNAPMIRE_RECAST_VERSION})
  if(NOT error)
    snapmire_unpack_debian_source(${path_ORIG} ${path_DEBIAN} ${src} error)
  endif()
  if(NOT error)
    foreach(part Recast Detour DetourCrowd)
      if(NOT EXISTS ${src}/${part}/Include OR NOT IS_DIRECTORY ${src}/${part}/Source)
        set(error "${src} has no ${part}/Include and ${part}/Source")
        break()
      endif()
    endforeach()
  endif()
  if(error)
    string(CONCAT text "Recast/Detour for the browser build (Debian's recastnavigation ${SNAPMIRE_RECAST_VERSION}): "
             "${error}. To build offline, put ${SNAPMIRE_RECAST_ORIG} and ${SNAPMIRE_RECAST_DEBIAN} from "
             "${SNAPMIRE_RECAST_POOL}/ into ${cache}/.")
    if(SNAPMIRE_WEB_NAVIGATION STREQUAL "REQUIRED")
      message(FATAL_ERROR "${text}")
    endif()
    message(WARNING "${text} The browser build navigates with its own grid navigator instead "
                    "(-DSNAPMIRE_WEB_NAVIGATION=REQUIRED makes this an error).")
    set(SNAPMIRE_WEB_NAVIGATION_MISSING "${error}" PARENT_SCOPE)
    return()
  endif()

  file(GLOB sources ${src}/Recast/Source/*.cpp ${src}/Detour/Source/*.cpp ${src}/DetourCrowd/Source/*.cpp)
  add_library(snapmire_recast STATIC ${sources})
  target_include_directories(snapmire_recast SYSTEM PUBLIC
    ${src}/Recast/Include ${src}/Detour/Include ${src}/DetourCrowd/Include)
  # Not our code: its warnings are its maintainers' business.
  target_compile_options(snapmire_recast PRIVATE -w)
  message(STATUS "Recast/Detour for the browser: Debian's recastnavigation ${SNAPMIRE_RECAST_VERSION} "
                 "(${SNAPMIRE_RECAST_ORIG}, SHA-256 ${SNAPMIRE_RECAST_ORIG_SHA256})")
endfunction()

snapmire_web_recast()
