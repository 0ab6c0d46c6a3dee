# Manual pages are written as roff in PAGE.in (for example velmora-cli.1.in, with
# @PROJECT_VERSION@ filled in), compressed as Debian ships them and installed into the
# section that PAGE's extension names. gzip -n leaves the time out, so rebuilds match.
function(velmora_add_manpage page)
  cmake_path(GET page EXTENSION LAST_ONLY extension)
  string(SUBSTRING "${extension}" 1 -1 section)
  configure_file(${page}.in ${page} @ONLY)
  add_custom_command(OUTPUT ${page}.gz
      COMMAND gzip -9nkf ${page}
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${page}
      VERBATIM)
  add_custom_target(manpage-${page} ALL DEPENDS ${page}.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
