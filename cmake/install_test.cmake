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
set(icon_sizes 48 64 128 256 512)
set(expected bin/snapmire
             share/snapmire/data/land_level.json
             share/applications/io.snapmire.Snapmire.desktop
             share/metainfo/io.snapmire.Snapmire.metainfo.xml
             share/man/man6/snapmire.6
             share/doc/snapmire/copyright)
foreach(size ${icon_sizes})
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/snapmire.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS "${PREFIX}/${f}")
    string(APPEND failures "missing ${f}\n")
  endif()
endforeach()
# The font is the system's, never a copy of it.
file(GLOB_RECURSE fonts "${PREFIX}/*.ttf")
if(fonts)
  string(APPEND failures "a font is installed: ${fonts}\n")
endif()

# Each icon is a PNG of its folder's size (width and height follow the 16 bytes of signature and
# header start).
foreach(size ${icon_sizes})
  set(icon "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/snapmire.png")
  if(EXISTS "${icon}")
    file(READ "${icon}" header HEX LIMIT 24)
    math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(REPLACE "0x" "" side "${side}")
    string(LENGTH "${side}" n)
    while(n LESS 8)
      string(PREPEND side "0")
      math(EXPR n "${n} + 1")
    endwhile()
    string(TOLOWER "${side}" side)
    if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452${side}${side}$")
      string(APPEND failures "the ${size} px icon is not a ${size} x ${size} PNG (${header})\n")
    endif()
  endif()
endforeach()

# The desktop entry names the window's class, which the window loop gives its windows.
file(READ "${PREFIX}/share/applications/io.snapmire.Snapmire.desktop" entry)
file(READ "${SOURCE_DIR}/app/window_loop.h" loop_header)
string(REGEX MATCH "appId = \"([^\"]+)\"" _ "${loop_header}")
set(window_class "${CMAKE_MATCH_1}")
if(NOT window_class OR NOT entry MATCHES "\nStartupWMClass=${window_class}\n")
  string(APPEND failures "the desktop entry's StartupWMClass is not the window's class '${window_class}'\n")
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

# --help and the manual name the environment, where progress and the logs are kept, and every option.
execute_process(COMMAND "${PREFIX}/bin/snapmire" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
file(READ "${PREFIX}/share/man/man6/snapmire.6" manual)
string(REPLACE "\\-" "-" manual_text "${manual}")
foreach(word SNAPMIRE_CONTENT_DIR XDG_DATA_HOME XDG_STATE_HOME prefs.db snapmire.log snapmire.log.1
             fonts-dejavu-core)
  if(NOT help MATCHES "${word}")
    string(APPEND failures "--help does not name ${word}\n")
  endif()
  if(NOT manual_text MATCHES "${word}")
    string(APPEND failures "the manual does not name ${word}\n")
  endif()
endforeach()
string(REGEX MATCHALL "\n  (--[a-z-]+)" options "${help}")
foreach(o ${options})
  string(STRIP "${o}" o)
  if(NOT manual_text MATCHES "\n\\.B[IR]? ${o}[ \n,]")
    string(APPEND failures "the manual does not list ${o}\n")
  endif()
endforeach()
string(REGEX MATCH "VERSION ([0-9.]+)" _ "${project_line}")
if(NOT manual MATCHES "^\\.TH SNAPMIRE 6 [^\n]*\"snapmire ${CMAKE_MATCH_1}\"")
  string(APPEND failures "the manual's title line does not name version ${CMAKE_MATCH_1}\n")
endif()
find_program(MAN man)
if(MAN)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 ${MAN} --warnings -l "${PREFIX}/share/man/man6/snapmire.6"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR err)
    string(APPEND failures "man --warnings: ${err}\n")
  endif()
endif()

# The log of the last two sessions on the player's own progress, in the XDG state folder.
set(home "${PREFIX}-home")
file(REMOVE_RECURSE "${home}")
foreach(session 1 2)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SNAPMIRE_CONTENT_DIR HOME=${home}
      XDG_DATA_HOME=${home}/data XDG_STATE_HOME=${home}/state
      "${PREFIX}/bin/snapmire" --headless --frames ${session} --seed ${session}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
endforeach()
foreach(f snapmire.log snapmire.log.1)
  if(NOT EXISTS "${home}/state/snapmire/${f}")
    string(APPEND failures "no session log ${f} in the state folder\n")
  else()
    file(STRINGS "${home}/state/snapmire/${f}" first LIMIT_COUNT 1)
    if(NOT first MATCHES "snapmire [0-9.]+, session started .*--seed ([12])$")
      string(APPEND failures "${f} starts with '${first}'\n")
    elseif(f STREQUAL "snapmire.log" AND NOT CMAKE_MATCH_1 STREQUAL "2"
           OR f STREQUAL "snapmire.log.1" AND NOT CMAKE_MATCH_1 STREQUAL "1")
      string(APPEND failures "${f} is not the log of the right session: '${first}'\n")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${home}")

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${PREFIX}/share/applications/io.snapmire.Snapmire.desktop"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(APPEND failures "desktop-file-validate: ${out}${err}\n")
  endif()
  message(STATUS "desktop-file-validate: exit ${rc} ${out}${err}")
endif()

find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net
      "${PREFIX}/share/metainfo/io.snapmire.Snapmire.metainfo.xml"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(APPEND failures "appstreamcli validate: ${out}${err}\n")
  endif()
  message(STATUS "appstreamcli validate: exit ${rc} ${out}${err}")
endif()

file(REMOVE_RECURSE "${PREFIX}")
if(failures)
  message(FATAL_ERROR "install test:\n${failures}")
endif()
message(STATUS "install test: the layout, the version and the installed game's data are right")
