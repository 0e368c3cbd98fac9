# The fetch and unpack of source packages (cmake/debian_source.cmake) on a small package made here,
# served to apt-get source by a local archive: cmake -DWORK=<scratch folder> -P cmake/debian_source_test.cmake
#
# A fetched file is only ever used with its pinned checksum (a wrong one is discarded, a damaged
# cached one set aside), a missing one names the file, the cache folder and apt's reason, apt's
# lists stay in the cache folder, a cached file needs no archive, and the unpack applies Debian's
# patches and is kept until its inputs change.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/debian_source.cmake)

if(NOT WORK)
  message(FATAL_ERROR "usage: cmake -DWORK=<scratch folder> -P debian_source_test.cmake")
endif()
file(REMOVE_RECURSE ${WORK})
set(pool ${WORK}/archive)
set(cache ${WORK}/cache)
file(MAKE_DIRECTORY ${pool} ${WORK}/make/pkg-1.0 ${WORK}/make/debian/patches)

set(failures 0)
# check(WHAT CONDITION): CONDITION is an if() expression, given as a bracket argument.
macro(check what condition)
  cmake_language(EVAL CODE "if(${condition})\nset(passed TRUE)\nelse()\nset(passed FALSE)\nendif()")
  if(passed)
    message(STATUS "ok   ${what}")
  else()
    message(STATUS "FAIL ${what}")
    math(EXPR failures "${failures} + 1")
  endif()
endmacro()
macro(check_contains what text part)
  string(FIND "${text}" "${part}" at)
  if(at GREATER -1)
    message(STATUS "ok   ${what}")
  else()
    message(STATUS "FAIL ${what}: '${part}' not in '${text}'")
    math(EXPR failures "${failures} + 1")
  endif()
endmacro()

# The package: an upstream tarball with one top folder, and Debian's part with one patch.
file(WRITE ${WORK}/make/pkg-1.0/hello.txt "one\n")
file(WRITE ${WORK}/make/debian/patches/series "# applied in order\nfix-hello.patch\n")
file(WRITE ${WORK}/make/debian/patches/fix-hello.patch
     "--- a/hello.txt\n+++ b/hello.txt\n@@ -1 +1 @@\n-one\n+two\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${pool}/pkg_1.0.orig.tar.gz pkg-1.0
                WORKING_DIRECTORY ${WORK}/make)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cJf ${pool}/pkg_1.0-1.debian.tar.xz debian
                WORKING_DIRECTORY ${WORK}/make)
file(SHA256 ${pool}/pkg_1.0.orig.tar.gz orig_sha)
file(SHA256 ${pool}/pkg_1.0-1.debian.tar.xz debian_sha)

# write_index(FOLDER): makes FOLDER a local archive of every tarball in it (a flat repository whose
# Sources index lists them as the package pkg 1.0-1), served to apt as "deb-src [trusted=yes] file:...".
function(write_index folder)
  set(lines "")
  file(GLOB tarballs RELATIVE ${folder} ${folder}/*.tar.*)
  foreach(t IN LISTS tarballs)
    file(SHA256 ${folder}/${t} sha)
    file(SIZE ${folder}/${t} size)
    string(APPEND lines " ${sha} ${size} ${t}\n")
  endforeach()
  file(WRITE ${folder}/Sources "Package: pkg\nBinary: pkg\nVersion: 1.0-1\nMaintainer: Nobody <nobody@example.invalid>\n"
                               "Architecture: all\nFormat: 3.0 (quilt)\nDirectory: .\nChecksums-Sha256:\n${lines}")
endfunction()
write_index(${pool})
set(archive "deb-src [trusted=yes] file:${pool} ./")
set(nowhere "deb-src [trusted=yes] file:${WORK}/no-such-archive ./")
set(both pkg_1.0.orig.tar.gz ${orig_sha} pkg_1.0-1.debian.tar.xz ${debian_sha})

# Nothing cached and no archive to be had: an error naming what is missing, where it was looked for
# and what apt said; nothing is kept.
snapmire_fetch_debian_source(pkg 1.0-1 "${nowhere}" ${cache} error ${both})
check("no archive and nothing cached fails" [[NOT error STREQUAL ""]])
check_contains("the error names the file" "${error}" "pkg_1.0.orig.tar.gz is not in ${cache}")
check_contains("the error names the fetch" "${error}" "apt-get source pkg=1.0-1 did not fetch it")
check_contains("the error gives apt's reason" "${error}" "no-such-archive")
file(GLOB left ${cache}/*.tar.*)
check("nothing is left in the cache" [["${left}" STREQUAL ""]])

# A version the archive does not have is named as apt names it.
snapmire_fetch_debian_source(pkg 9.9-1 "${archive}" ${cache} error ${both})
check_contains("a missing version is named" "${error}" "Can not find version '9.9-1' of package 'pkg'")

# apt's lists and cache are the cache folder's own.
file(GLOB lists ${cache}/apt/state/lists/*_Sources*)
check("apt keeps its lists in the cache folder" [[NOT "${lists}" STREQUAL ""]])
file(READ ${cache}/apt/sources.list listed)
check("apt's sources list holds only the given line" [[listed STREQUAL "${archive}\n"]])

# A download with another checksum than the pinned one is discarded, never kept under its name.
string(REPEAT 0 64 wrong_sha)
snapmire_fetch_debian_source(pkg 1.0-1 "${archive}" ${cache} error pkg_1.0.orig.tar.gz ${wrong_sha})
check_contains("a file with another checksum is refused" "${error}" "not the pinned ${wrong_sha}")
file(GLOB left ${cache}/*.tar.*)
check("the refused file is not kept" [["${left}" STREQUAL ""]])

# The pinned files are fetched into the cache; later they are used there with no archive at all.
snapmire_fetch_debian_source(pkg 1.0-1 "${archive}" ${cache} error ${both})
check("the pinned files are fetched" [[error STREQUAL "" AND EXISTS "${cache}/pkg_1.0.orig.tar.gz"
                                       AND EXISTS "${cache}/pkg_1.0-1.debian.tar.xz"]])
check("a fetched file is a file of its own" [[NOT IS_SYMLINK "${cache}/pkg_1.0.orig.tar.gz"]])
snapmire_fetch_debian_source(pkg 1.0-1 "${nowhere}" ${cache} error ${both})
check("cached files need no archive" [[error STREQUAL ""]])

# A damaged cached file is set aside and fetched again; with no archive it is never used.
file(WRITE ${cache}/pkg_1.0.orig.tar.gz "damaged")
snapmire_fetch_debian_source(pkg 1.0-1 "${archive}" ${cache} error ${both})
file(SHA256 ${cache}/pkg_1.0.orig.tar.gz now)
check("a damaged cached file is fetched again" [[error STREQUAL "" AND now STREQUAL orig_sha]])
check("the damaged file is set aside" [[EXISTS "${cache}/pkg_1.0.orig.tar.gz.bad"]])
file(WRITE ${cache}/pkg_1.0.orig.tar.gz "damaged")
snapmire_fetch_debian_source(pkg 1.0-1 "${nowhere}" ${cache} error ${both})
check("a damaged cached file is not used without an archive" [[NOT error STREQUAL ""]])
snapmire_fetch_debian_source(pkg 1.0-1 "${archive}" ${cache} error ${both})
set(orig ${cache}/pkg_1.0.orig.tar.gz)
set(debian ${cache}/pkg_1.0-1.debian.tar.xz)

# The unpack: the top folder dropped, Debian's part beside the sources, its patch applied.
set(src ${WORK}/src/pkg)
snapmire_unpack_debian_source(${orig} ${debian} ${src} error)
check("the sources unpack" [[error STREQUAL "" AND EXISTS "${src}/hello.txt" AND IS_DIRECTORY "${src}/debian"]])
file(READ ${src}/hello.txt hello)
check("Debian's patch is applied" [[hello STREQUAL "two\n"]])
# A finished unpack is kept as it is; a stamp of other inputs unpacks afresh.
file(WRITE ${src}/built-here "")
snapmire_unpack_debian_source(${orig} ${debian} ${src} error)
check("a finished unpack is kept" [[EXISTS "${src}/built-here"]])
file(WRITE ${src}/.snapmire-unpacked "older inputs\n")
snapmire_unpack_debian_source(${orig} ${debian} ${src} error)
file(READ ${src}/hello.txt hello)
check("other inputs unpack afresh" [[NOT EXISTS "${src}/built-here" AND hello STREQUAL "two\n"]])

# A patch that does not apply fails the unpack and leaves no half-patched sources behind.
file(WRITE ${WORK}/make/debian/patches/fix-hello.patch
     "--- a/hello.txt\n+++ b/hello.txt\n@@ -1 +1 @@\n-three\n+four\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cJf ${WORK}/bad.debian.tar.xz debian WORKING_DIRECTORY ${WORK}/make)
snapmire_unpack_debian_source(${orig} ${WORK}/bad.debian.tar.xz ${WORK}/src/bad error)
check_contains("a patch that does not apply is named" "${error}" "fix-hello.patch")
check("no half-patched sources stay" [[NOT EXISTS "${WORK}/src/bad"]])

file(REMOVE_RECURSE ${WORK})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} checks failed")
endif()
