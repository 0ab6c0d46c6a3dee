# The Debian package names its maintainer, the person or team who builds it, as
# "Name <address>". Checked when the build is configured, before anything else (the top
# CMakeLists.txt), and again by cpack (cpackmaintainer.cmake), which may be given another.

# velmora_maintainer_fault(MAINTAINER VARIABLE): why MAINTAINER cannot be the package's
# maintainer, or an empty VARIABLE when it can.
function(velmora_maintainer_fault maintainer variable)
  # The names reserved for examples and tests (RFC 2606, RFC 6761).
  set(reserved "@(([^<>]*\\.)?(example(\\.(com|net|org))?|invalid|test|localhost))>$")
  if(maintainer STREQUAL "")
    set(fault "has none")
  elseif(NOT maintainer MATCHES "^[^<>@]+ <[^<>@ ]+@[^<> ]+\\.[^<> ]+>$")
    set(fault "has '${maintainer}', which is not a name followed by an address in angle brackets")
  elseif(maintainer MATCHES "${reserved}")
    set(fault "has '${maintainer}': its address is in ${CMAKE_MATCH_3}, a name reserved for \
examples and tests (RFC 2606, RFC 6761) where mail reaches nobody, and the maintainer is whom \
users and Debian's tools write to")
  else()
    set(fault "")
  endif()
  set(${variable} "${fault}" PARENT_SCOPE)
endfunction()

# velmora_maintainer_message(FAULT VARIABLE): the whole message for a refused maintainer.
function(velmora_maintainer_message fault variable)
  set(${variable}
    "The Debian package needs its maintainer, as 'Name <address>', and ${fault}.\n"
    "Name yourself, with an address where you can be reached, when you configure the build:\n"
    "  cmake --preset package -DVELMORA_MAINTAINER=\"Your Name <your@address>\"\n"
    "or when you package it:\n"
    "  cpack -G DEB -D CPACK_DEBIAN_PACKAGE_MAINTAINER=\"Your Name <your@address>\""
    PARENT_SCOPE)
endfunction()

# The build's own maintainer, VELMORA_MAINTAINER: one who cannot be is refused at once, before
# a build that could not be packaged. The package preset asks for one (VELMORA_MAINTAINER_REQUIRED);
# other builds, the tests' among them, may name one only when they package.
function(velmora_check_maintainer_option)
  set(VELMORA_MAINTAINER "" CACHE STRING "Maintainer named in the Debian package, as 'Name <address>'")
  option(VELMORA_MAINTAINER_REQUIRED "Refuse to configure without VELMORA_MAINTAINER (the package preset)" OFF)
  if(VELMORA_MAINTAINER STREQUAL "" AND NOT VELMORA_MAINTAINER_REQUIRED)
    return()
  endif()
  velmora_maintainer_fault("${VELMORA_MAINTAINER}" fault)
  if(fault)
    velmora_maintainer_message("${fault}" message)
    message(FATAL_ERROR ${message})
  endif()
endfunction()
