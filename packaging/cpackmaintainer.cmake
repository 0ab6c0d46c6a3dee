# Read by cpack before it builds a package: the package must name a real maintainer, the
# person or team who builds it, as "Name <address>"; one given to cpack outranks the build's.
include(${CMAKE_CURRENT_LIST_DIR}/maintainer.cmake)
set(maintainer "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
if(maintainer STREQUAL "")
  set(maintainer "${CPACK_PACKAGE_CONTACT}")
endif()
velmora_maintainer_fault("${maintainer}" fault)
if(fault)
  velmora_maintainer_message("${fault}" message)
  message(FATAL_ERROR ${message})
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
