# Where the game's data sits beside the program, in a build tree and in an install.
#
# The program finds its data from its own place (engine/core/share_folder.h): an install puts
# bin/snapmire and share/snapmire/{data,fonts}; a build tree links the same folder at its top, so
# its programs (and tests) find the data the same way, with no source path built in.
set(SNAPMIRE_BUILD_SHARE ${CMAKE_BINARY_DIR}/share/snapmire)
file(MAKE_DIRECTORY ${SNAPMIRE_BUILD_SHARE}/fonts)
if(NOT EXISTS ${SNAPMIRE_BUILD_SHARE}/data)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content/data ${SNAPMIRE_BUILD_SHARE}/data SYMBOLIC)
endif()
if(EXISTS ${SNAPMIRE_FONT} AND NOT EXISTS ${SNAPMIRE_BUILD_SHARE}/fonts/DejaVuSans.ttf)
  file(CREATE_LINK ${SNAPMIRE_FONT} ${SNAPMIRE_BUILD_SHARE}/fonts/DejaVuSans.ttf SYMBOLIC)
endif()

if(EMSCRIPTEN)
  return()  # the browser build packs the same folder into its data file (app/CMakeLists.txt)
endif()

include(GNUInstallDirs)
install(TARGETS snapmire RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/snapmire/data)
install(FILES ${SNAPMIRE_FONT} DESTINATION ${CMAKE_INSTALL_DATADIR}/snapmire/fonts)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/io.snapmire.Snapmire.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/snapmire.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
configure_file(${PROJECT_SOURCE_DIR}/packaging/io.snapmire.Snapmire.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/io.snapmire.Snapmire.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/io.snapmire.Snapmire.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
