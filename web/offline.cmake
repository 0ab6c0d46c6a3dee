# The service worker that keeps the page in SITE_DIR for use offline, with the list of every
# file it may need and a version taken from their contents; run as the last step of putting
# the page together, or alone after a file of the page changed:
#   cmake -DSOURCE_DIR=... -DSITE_DIR=... -P offline.cmake
file(GLOB_RECURSE files RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
list(REMOVE_ITEM files sw.js)
# not for the browser: the node entry, and the core for a page opened as a file, which
# has no service worker
list(FILTER files EXCLUDE REGEX "\\.mjs$")
list(REMOVE_ITEM files velmora-core-file.js)
list(SORT files)
set(hashes "")
set(list "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE_DIR}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND list "  \"${file}\",\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 VELMORA_WEB_VERSION)
set(VELMORA_WEB_FILES "${list}")
configure_file(${SOURCE_DIR}/web/sw.js.in ${SITE_DIR}/sw.js @ONLY)
