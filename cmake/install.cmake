# Where the game's data sits beside the program, in a build tree and in an install.
#
# The program finds its data from its own place (engine/core/share_folder.h): an install puts
# bin/snapmire and share/snapmire/data; a build tree links the same folder at its top, so its
# programs (and tests) find the data the same way, with no source path built in. The desktop game
# reads the system's font (fonts-dejavu-core); only the browser build packs a copy.
set(SNAPMIRE_BUILD_SHARE ${CMAKE_BINARY_DIR}/share/snapmire)
file(MAKE_DIRECTORY ${SNAPMIRE_BUILD_SHARE})
if(NOT EXISTS ${SNAPMIRE_BUILD_SHARE}/data)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content/data ${SNAPMIRE_BUILD_SHARE}/data SYMBOLIC)
endif()

if(EMSCRIPTEN)
  return()  # the browser build packs the same folder into its data file (app/CMakeLists.txt)
endif()

include(GNUInstallDirs)
install(TARGETS snapmire RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/snapmire/data)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/io.snapmire.Snapmire.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The icon at each size of the hicolor theme (drawn by packaging/draw_icon.py).
foreach(size 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/snapmire-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME snapmire.png)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/snapmire.6.in ${CMAKE_BINARY_DIR}/packaging/snapmire.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/snapmire.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/snapmire)
configure_file(${PROJECT_SOURCE_DIR}/packaging/io.snapmire.Snapmire.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/io.snapmire.Snapmire.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/io.snapmire.Snapmire.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
