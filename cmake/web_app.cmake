# Script mode (cmake -DSOURCE_DIR=... -DBUILD_DIR=... -P web_app.cmake), run after each browser
# build: puts the page, its web manifest and its home-screen icons beside the game's script,
# WebAssembly and data, and writes the service worker that keeps them all for playing offline. The
# worker's cache is named by a hash of those files, so a new build replaces the cache and an
# unchanged one keeps it.
foreach(var SOURCE_DIR BUILD_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "web_app.cmake needs -D${var}=...")
  endif()
endforeach()

file(COPY_FILE ${SOURCE_DIR}/app/web/index.html ${BUILD_DIR}/index.html ONLY_IF_DIFFERENT)
file(COPY_FILE ${SOURCE_DIR}/app/web/manifest.webmanifest ${BUILD_DIR}/manifest.webmanifest ONLY_IF_DIFFERENT)
file(MAKE_DIRECTORY ${BUILD_DIR}/icons)
foreach(size 192 512)
  file(COPY_FILE ${SOURCE_DIR}/packaging/icons/snapmire-${size}.png ${BUILD_DIR}/icons/snapmire-${size}.png
       ONLY_IF_DIFFERENT)
endforeach()

# The worker answers the folder's own address (the manifest's start_url) with index.html.
set(files index.html snapmire.js snapmire.wasm snapmire.data manifest.webmanifest icons/snapmire-192.png
    icons/snapmire-512.png)
set(hashes "")
set(quoted "")
foreach(f ${files})
  if(NOT EXISTS ${BUILD_DIR}/${f})
    message(FATAL_ERROR "web_app.cmake: ${BUILD_DIR}/${f} is missing, so the service worker cannot keep it")
  endif()
  file(SHA256 ${BUILD_DIR}/${f} hash)
  string(APPEND hashes "${f} ${hash}\n")
  string(APPEND quoted "\"${f}\", ")
endforeach()
string(REGEX REPLACE ", $" "" quoted "${quoted}")
string(SHA256 stamp "${hashes}")
string(SUBSTRING ${stamp} 0 16 SNAPMIRE_WEB_STAMP)
set(SNAPMIRE_WEB_FILES ${quoted})
configure_file(${SOURCE_DIR}/app/web/sw.js.in ${BUILD_DIR}/sw.js @ONLY)
