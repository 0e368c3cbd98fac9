# The install test (ctest install_test): installs a build into a scratch prefix outside any build
# tree and checks what a packager and a player get. Run as
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -P cmake/install_test.cmake
if(NOT BUILD_DIR OR NOT SOURCE_DIR)
  message(FATAL_ERROR "install_test.cmake needs BUILD_DIR and SOURCE_DIR")
endif()
string(MD5 tag "${BUILD_DIR}")
if(DEFINED ENV{TMPDIR})
  set(PREFIX "$ENV{TMPDIR}/snapmire-install-test-${tag}")
else()
  set(PREFIX "/tmp/snapmire-install-test-${tag}")
endif()
file(REMOVE_RECURSE "${PREFIX}")

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}${err}")
endif()

set(failures "")
foreach(f bin/snapmire
          share/snapmire/data/land_level.json
          share/snapmire/fonts/DejaVuSans.ttf
          share/applications/io.snapmire.Snapmire.desktop
          share/icons/hicolor/256x256/apps/snapmire.png
          share/metainfo/io.snapmire.Snapmire.metainfo.xml)
  if(NOT EXISTS "${PREFIX}/${f}")
    string(APPEND failures "missing ${f}\n")
  endif()
endforeach()

# The icon is a PNG of 256 x 256 pixels (width and height follow the 16 bytes of signature and
# header start).
if(EXISTS "${PREFIX}/share/icons/hicolor/256x256/apps/snapmire.png")
  file(READ "${PREFIX}/share/icons/hicolor/256x256/apps/snapmire.png" header HEX LIMIT 24)
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d4948445200000100" OR NOT header MATCHES "00000100$")
    string(APPEND failures "the icon is not a 256 x 256 PNG (${header})\n")
  endif()
endif()

# The installed program knows its version and plays from its own data, far from any build tree.
execute_process(COMMAND "${PREFIX}/bin/snapmire" --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
file(STRINGS "${SOURCE_DIR}/CMakeLists.txt" project_line REGEX "^project\\(snapmire VERSION")
string(REGEX MATCH "VERSION ([0-9.]+)" _ "${project_line}")
if(NOT rc EQUAL 0 OR NOT version STREQUAL "snapmire ${CMAKE_MATCH_1}\n")
  string(APPEND failures "--version printed '${version}', expected 'snapmire ${CMAKE_MATCH_1}'\n")
endif()
file(READ "${PREFIX}/share/metainfo/io.snapmire.Snapmire.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "release version=\"${CMAKE_MATCH_1}\"")
  string(APPEND failures "the metainfo file does not name release ${CMAKE_MATCH_1}\n")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SNAPMIRE_CONTENT_DIR
    "${PREFIX}/bin/snapmire" --headless --fresh --scene Game4 --frames 5 --log
  WORKING_DIRECTORY /
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE log)
if(NOT rc EQUAL 0 OR log MATCHES "could not be built|cannot be read|UI font")
  string(APPEND failures "the installed game did not find its data (exit ${rc}):\n${log}\n")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${PREFIX}/share/applications/io.snapmire.Snapmire.desktop"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(APPEND failures "desktop-file-validate: ${out}${err}\n")
  endif()
endif()

find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net
      "${PREFIX}/share/metainfo/io.snapmire.Snapmire.metainfo.xml"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(APPEND failures "appstreamcli validate: ${out}${err}\n")
  endif()
endif()

file(REMOVE_RECURSE "${PREFIX}")
if(failures)
  message(FATAL_ERROR "install test:\n${failures}")
endif()
message(STATUS "install test: the layout, the version and the installed game's data are right")
