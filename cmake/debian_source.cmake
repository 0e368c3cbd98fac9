# Source packages from Debian's archive for the browser build: fetched once with apt-get source into
# a cache folder that outlives build trees, checked against a pinned SHA-256 before anything is
# unpacked, unpacked with Debian's own patches into the build tree. Nothing fetched is run; it is only
# compiled.
#
# Used by cmake/web_recast.cmake, and in script mode by cmake/debian_source_test.cmake.

# The folder downloaded sources are kept in: SNAPMIRE_SOURCE_CACHE (cache variable or environment),
# else $XDG_CACHE_HOME/snapmire/sources, else ~/.cache/snapmire/sources.
function(snapmire_source_cache out)
  if(SNAPMIRE_SOURCE_CACHE)
    set(dir "${SNAPMIRE_SOURCE_CACHE}")
  elseif(DEFINED ENV{SNAPMIRE_SOURCE_CACHE} AND NOT "$ENV{SNAPMIRE_SOURCE_CACHE}" STREQUAL "")
    set(dir "$ENV{SNAPMIRE_SOURCE_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME} AND IS_ABSOLUTE "$ENV{XDG_CACHE_HOME}")
    set(dir "$ENV{XDG_CACHE_HOME}/snapmire/sources")
  elseif(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
    set(dir "$ENV{HOME}/.cache/snapmire/sources")
  else()
    set(dir "")
  endif()
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# snapmire_fetch_debian_source(PACKAGE VERSION SOURCES CACHE_DIR OUT_ERROR FILE SHA256 [FILE SHA256...])
# Puts each FILE of Debian's source package PACKAGE=VERSION in CACHE_DIR with its pinned SHA-256. A
# cached file with its checksum is used as it is (no network); a damaged or foreign one under the
# pinned name is set aside as FILE.bad. The files still missing are fetched with
# `apt-get source --download-only` through an apt setup of its own under CACHE_DIR/apt: a sources
# list holding only SOURCES (a deb-src line), its own state, lists and cache folders. The system's
# sources and state are never read or written, no root is needed, and the system's apt options
# (a proxy, say) still apply. apt checks what it fetches against the archive's signed index; each
# file is then checked against its pinned checksum before it goes into the cache. On success
# OUT_ERROR is empty; otherwise it names the first file missing or wrong and why.
function(snapmire_fetch_debian_source package version sources cache out_error)
  set(${out_error} "" PARENT_SCOPE)
  set(pinned ${ARGN})
  if(cache STREQUAL "")
    list(GET pinned 0 first)
    set(${out_error} "no cache folder for ${first} (set SNAPMIRE_SOURCE_CACHE or HOME)" PARENT_SCOPE)
    return()
  endif()
  set(missing "")
  while(pinned)
    list(POP_FRONT pinned file sha256)
    set(path "${cache}/${file}")
    if(EXISTS "${path}")
      file(SHA256 "${path}" have)
      if(have STREQUAL sha256)
        continue()
      endif()
      message(WARNING "${path} has SHA-256 ${have}, not the pinned ${sha256}; it is set aside as "
                      "${path}.bad and fetched again")
      file(RENAME "${path}" "${path}.bad")
    endif()
    list(APPEND missing ${file} ${sha256})
  endwhile()
  if(NOT missing)
    return()
  endif()
  list(GET missing 0 first)
  set(fetch "apt-get source ${package}=${version}")

  find_program(SNAPMIRE_APT_GET apt-get)
  if(NOT SNAPMIRE_APT_GET)
    set(${out_error} "${first} is not in ${cache}, and apt-get, which fetches it, is not installed" PARENT_SCOPE)
    return()
  endif()
  set(apt "${cache}/apt")
  set(download "${apt}/download")
  file(REMOVE_RECURSE "${download}")
  file(MAKE_DIRECTORY "${apt}/state/lists/partial" "${apt}/cache/archives/partial" "${download}")
  file(WRITE "${apt}/sources.list" "${sources}\n")
  set(options -q -o "Dir::Etc::sourcelist=${apt}/sources.list" -o "Dir::Etc::sourceparts=-"
              -o "Dir::State=${apt}/state" -o "Dir::Cache=${apt}/cache")
  message(STATUS "Fetching Debian's source package ${package} ${version} (${sources})")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${SNAPMIRE_APT_GET} ${options} update
                  RESULT_VARIABLE update_rc OUTPUT_VARIABLE update_out ERROR_VARIABLE update_out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${SNAPMIRE_APT_GET} ${options}
                          source --download-only ${package}=${version}
                  WORKING_DIRECTORY "${download}"
                  RESULT_VARIABLE source_rc OUTPUT_VARIABLE source_out ERROR_VARIABLE source_out)
  # Why, in apt's words: what went wrong reading the archive's index when anything did (the rest
  # follows from it), else what went wrong fetching the package.
  snapmire_apt_complaints("${update_out}" why)
  if(why STREQUAL "")
    snapmire_apt_complaints("${source_out}" why)
  endif()
  if(why STREQUAL "")
    set(why "apt-get exited with ${source_rc}")
  endif()

  while(missing)
    list(POP_FRONT missing file sha256)
    set(got "${download}/${file}")
    if(NOT EXISTS "${got}")
      set(${out_error} "${file} is not in ${cache} and ${fetch} did not fetch it: ${why}" PARENT_SCOPE)
      return()
    endif()
    file(SHA256 "${got}" have)
    if(NOT have STREQUAL sha256)
      set(${out_error} "${fetch} gave a ${file} with SHA-256 ${have}, not the pinned ${sha256}; it was discarded"
          PARENT_SCOPE)
      file(REMOVE_RECURSE "${download}")
      return()
    endif()
    # A copy (apt links files of a local archive instead of copying them), renamed into place so the
    # cache never holds half a file under the pinned name.
    file(COPY_FILE "${got}" "${cache}/${file}.part")
    file(RENAME "${cache}/${file}.part" "${cache}/${file}")
  endwhile()
  file(REMOVE_RECURSE "${download}")
endfunction()

# The error and warning lines of apt's output, joined with "; ", less the ones that say nothing of
# why: apt downloading outside its sandbox user when run as root, and its summary of failed indexes.
function(snapmire_apt_complaints output out)
  string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" lines "${output}")
  set(said "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(NOT line MATCHES "unsandboxed as root|Some index files failed to download")
      list(APPEND said "${line}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES said)
  list(JOIN said "; " said)
  set(${out} "${said}" PARENT_SCOPE)
endfunction()

# snapmire_unpack_debian_source(ORIG_TARBALL DEBIAN_TARBALL DEST OUT_ERROR)
# Unpacks an upstream tarball (both already verified) into DEST with Debian's packaging beside it
# and the patches of debian/patches/series applied, as dpkg-source would. DEST holds the sources
# directly (the tarball's top folder is dropped). A stamp naming both tarballs keeps a finished
# unpack; anything else in DEST is removed first, so a half-done unpack never stays.
function(snapmire_unpack_debian_source orig debian dest out_error)
  set(${out_error} "" PARENT_SCOPE)
  get_filename_component(orig_name "${orig}" NAME)
  get_filename_component(debian_name "${debian}" NAME)
  set(stamp "${dest}/.snapmire-unpacked")
  set(want "${orig_name}\n${debian_name}\n")
  if(EXISTS "${stamp}")
    file(READ "${stamp}" have)
    if(have STREQUAL want)
      return()
    endif()
  endif()
  file(REMOVE_RECURSE "${dest}" "${dest}.unpack")
  file(MAKE_DIRECTORY "${dest}.unpack")
  file(ARCHIVE_EXTRACT INPUT "${orig}" DESTINATION "${dest}.unpack")
  # An upstream tarball has one top folder; its sources go to DEST itself.
  file(GLOB top LIST_DIRECTORIES true "${dest}.unpack/*")
  list(LENGTH top count)
  if(count EQUAL 1 AND IS_DIRECTORY "${top}")
    file(RENAME "${top}" "${dest}")
    file(REMOVE_RECURSE "${dest}.unpack")
  else()
    file(RENAME "${dest}.unpack" "${dest}")
  endif()
  file(REMOVE_RECURSE "${dest}/debian")
  file(ARCHIVE_EXTRACT INPUT "${debian}" DESTINATION "${dest}")
  if(NOT IS_DIRECTORY "${dest}/debian")
    file(REMOVE_RECURSE "${dest}")
    set(${out_error} "${debian_name} has no debian/ folder" PARENT_SCOPE)
    return()
  endif()
  set(series "${dest}/debian/patches/series")
  if(EXISTS "${series}")
    find_program(SNAPMIRE_PATCH patch)
    if(NOT SNAPMIRE_PATCH)
      file(REMOVE_RECURSE "${dest}")
      set(${out_error} "the patch program is missing, needed for the patches of ${debian_name}" PARENT_SCOPE)
      return()
    endif()
    file(STRINGS "${series}" lines)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "#.*" "" line "${line}")
      string(STRIP "${line}" line)
      if(line STREQUAL "")
        continue()
      endif()
      # A series line is the patch's name, optionally followed by its strip level ("-p0").
      separate_arguments(words UNIX_COMMAND "${line}")
      list(GET words 0 name)
      set(level -p1)
      list(LENGTH words nwords)
      if(nwords GREATER 1)
        list(GET words 1 level)
      endif()
      execute_process(COMMAND "${SNAPMIRE_PATCH}" ${level} --batch --forward --quiet
                              -i "${dest}/debian/patches/${name}"
                      WORKING_DIRECTORY "${dest}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
      if(NOT rc EQUAL 0)
        file(REMOVE_RECURSE "${dest}")
        set(${out_error} "Debian's patch ${name} of ${debian_name} does not apply: ${out}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endif()
  file(WRITE "${stamp}" "${want}")
endfunction()
