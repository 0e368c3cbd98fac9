# Recast/Detour for the browser build: the desktop links Debian's librecast-dev, so the browser build
# compiles the same version from Debian's source package (recastnavigation, pinned below) with
# emscripten. Only the parts the desktop uses are built: Recast, Detour and DetourCrowd, into the
# static library snapmire_recast.
#
# The source package is fetched once with apt-get source through an apt setup of its own (see
# snapmire_fetch_debian_source) into the source cache, and checked against the checksums below. When
# it cannot be had, configuring stops with which file is missing and why; the reason is also written
# to navigation-sources-missing.txt in the build folder, where the browser test reads it to report
# itself skipped.
include(${CMAKE_CURRENT_LIST_DIR}/debian_source.cmake)

set(SNAPMIRE_SOURCE_CACHE "" CACHE PATH "Where fetched source packages are kept (empty: ~/.cache/snapmire/sources)")
set(SNAPMIRE_DEBIAN_SOURCES
    "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main"
    CACHE STRING "The deb-src line apt-get source fetches the browser build's Recast/Detour sources from")

# Debian's recastnavigation 1.5.1+git20210215.e75adf8-1, the version of the desktop's librecast-dev;
# the checksums are those of its .dsc.
set(SNAPMIRE_RECAST_VERSION 1.5.1+git20210215.e75adf8-1)
set(SNAPMIRE_RECAST_POOL http://deb.debian.org/debian/pool/main/r/recastnavigation)
set(SNAPMIRE_RECAST_ORIG recastnavigation_1.5.1+git20210215.e75adf8.orig.tar.gz)
set(SNAPMIRE_RECAST_ORIG_SHA256 c647e307d6cc62ba00bfd888e82da83844bf1e72f2c98bed2f1d95bac229b950)
set(SNAPMIRE_RECAST_DEBIAN recastnavigation_1.5.1+git20210215.e75adf8-1.debian.tar.xz)
set(SNAPMIRE_RECAST_DEBIAN_SHA256 040d24076eaa0ea210d9b9206f55cc8bf79fbfaf4fc328feddad779e274f87ad)

function(snapmire_web_recast)
  set(missing_note ${CMAKE_BINARY_DIR}/navigation-sources-missing.txt)
  snapmire_source_cache(cache)
  snapmire_fetch_debian_source(recastnavigation ${SNAPMIRE_RECAST_VERSION} "${SNAPMIRE_DEBIAN_SOURCES}"
                               "${cache}" error
                               ${SNAPMIRE_RECAST_ORIG} ${SNAPMIRE_RECAST_ORIG_SHA256}
                               ${SNAPMIRE_RECAST_DEBIAN} ${SNAPMIRE_RECAST_DEBIAN_SHA256})
  set(src ${CMAKE_BINARY_DIR}/_deps/recastnavigation-${SNAPMIRE_RECAST_VERSION})
  if(NOT error)
    snapmire_unpack_debian_source(${cache}/${SNAPMIRE_RECAST_ORIG} ${cache}/${SNAPMIRE_RECAST_DEBIAN} ${src} error)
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
             "${error}")
    file(WRITE ${missing_note} "${text}\n")
    message(FATAL_ERROR "${text}\nTo build offline, put ${SNAPMIRE_RECAST_ORIG} and ${SNAPMIRE_RECAST_DEBIAN} "
                        "(from ${SNAPMIRE_RECAST_POOL}/, or apt-get source --download-only "
                        "recastnavigation=${SNAPMIRE_RECAST_VERSION} on a machine that has the archive) "
                        "into ${cache}/.")
  endif()
  file(REMOVE ${missing_note})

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
