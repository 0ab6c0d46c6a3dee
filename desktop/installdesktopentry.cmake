# Runs during installation: writes the menu entry from `template` for the prefix being
# installed to and installs it. The caller sets template, workDir, binDir, dataDir, helpDir.
foreach(dir IN ITEMS binDir dataDir helpDir)
  cmake_path(ABSOLUTE_PATH ${dir} BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
endforeach()
set(VELMORA_EXECUTABLE "${binDir}/velmora")
set(VELMORA_HELP_DIR "${helpDir}")

# One file per destination, so that two installations running at once don't share it.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
cmake_path(GET template STEM LAST_ONLY entryName)
set(entry "${workDir}/entry-${destination}/${entryName}")
configure_file("${template}" "${entry}" @ONLY)
file(INSTALL "${entry}" DESTINATION "${dataDir}/applications")
