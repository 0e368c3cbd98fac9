# The fetch and unpack of source packages (cmake/debian_source.cmake) on a small package made here,
# served from a local folder: cmake -DWORK=<scratch folder> -P cmake/debian_source_test.cmake
#
# A fetched file is only ever used with its pinned checksum (a wrong one is discarded, a damaged
# cached one set aside), a missing one names the file, the cache folder and the address, a cached one
# needs no network, and the unpack applies Debian's patches and is kept until its inputs change.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/debian_source.cmake)

if(NOT WORK)
  message(FATAL_ERROR "usage: cmake -DWORK=<scratch folder> -P debian_source_test.cmake")
endif()
file(REMOVE_RECURSE ${WORK})
set(pool ${WORK}/pool)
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
set(url file://${pool}/pkg_1.0.orig.tar.gz)
set(nowhere file://${WORK}/no-such-pool/pkg_1.0.orig.tar.gz)

# Offline, nothing cached: an error naming what is missing, where it was looked for and fetched from.
snapmire_fetch_verified(pkg_1.0.orig.tar.gz ${orig_sha} ${nowhere} ${cache} path error)
check("offline without the file fails" [[path STREQUAL "" AND NOT error STREQUAL ""]])
check_contains("the error names the file" "${error}" "pkg_1.0.orig.tar.gz")
check_contains("the error names the cache folder" "${error}" "${cache}")
check_contains("the error names the address" "${error}" "${nowhere}")
file(GLOB left ${cache}/*)
check("nothing is left in the cache" [["${left}" STREQUAL ""]])

# A download with another checksum is discarded, never kept under the pinned name.
string(REPEAT 0 64 wrong_sha)
snapmire_fetch_verified(pkg_1.0.orig.tar.gz ${wrong_sha} ${url} ${cache} path error)
check("a file with another checksum is refused" [[path STREQUAL ""]])
check_contains("the refusal names the pinned checksum" "${error}" "${wrong_sha}")
file(GLOB left ${cache}/*)
check("the refused file is not kept" [["${left}" STREQUAL ""]])

# The right file is fetched into the cache; later it is used there with no network at all.
snapmire_fetch_verified(pkg_1.0.orig.tar.gz ${orig_sha} ${url} ${cache} path error)
check("the pinned file is fetched" [[error STREQUAL "" AND path STREQUAL "${cache}/pkg_1.0.orig.tar.gz"]])
snapmire_fetch_verified(pkg_1.0.orig.tar.gz ${orig_sha} ${nowhere} ${cache} path error)
check("a cached file needs no network" [[error STREQUAL "" AND EXISTS "${path}"]])

# A damaged cached file is set aside and fetched again.
file(WRITE ${cache}/pkg_1.0.orig.tar.gz "damaged")
snapmire_fetch_verified(pkg_1.0.orig.tar.gz ${orig_sha} ${url} ${cache} path error)
file(SHA256 ${cache}/pkg_1.0.orig.tar.gz now)
check("a damaged cached file is fetched again" [[error STREQUAL "" AND now STREQUAL orig_sha]])
check("the damaged file is set aside" [[EXISTS "${cache}/pkg_1.0.orig.tar.gz.bad"]])
file(WRITE ${cache}/pkg_1.0.orig.tar.gz "damaged")
snapmire_fetch_verified(pkg_1.0.orig.tar.gz ${orig_sha} ${nowhere} ${cache} path error)
check("a damaged cached file is not used offline" [[path STREQUAL "" AND NOT error STREQUAL ""]])
snapmire_fetch_verified(pkg_1.0.orig.tar.gz ${orig_sha} ${url} ${cache} orig error)
snapmire_fetch_verified(pkg_1.0-1.debian.tar.xz ${debian_sha} file://${pool}/pkg_1.0-1.debian.tar.xz ${cache}
                        debian error)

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
