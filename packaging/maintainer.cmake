# The Debian package names its maintainer, the person or team who builds it, as
# "Name <address>". Checked when the build is configured, before anything else (the top
# CMakeLists.txt), and again by cpack (cpackmaintainer.cmake), which may be given another.

# velmora_maintainer_fault(MAINTAINER VARIABLE): why MAINTAINER cannot be the package's
# maintainer, or an empty VARIABLE when it can.
function(velmora_maintainer_fault maintainer variable)
  # The names reserved for examples and tests (RFC 2606, RFC 6761).
  set(reserved "^(.*\\.)?(example(\\.(com|net|org))?|invalid|test|localhost)$")
  # "Name <mailbox@domain>": each part empty where the one before it is not of that form.
  string(REGEX MATCH "^[^<>@]+ <([^<>]*)>$" named "${maintainer}")
  set(address "${CMAKE_MATCH_1}")
  string(REGEX MATCH "^[^@ ]+@([^@ ]+)$" mailbox "${address}")
  set(domain "${CMAKE_MATCH_1}")
  if(maintainer STREQUAL "")
    set(fault "has none")
  elseif(named STREQUAL "")
    set(fault "has '${maintainer}', which is not a name followed by an address in angle brackets")
  elseif(domain STREQUAL "")
    set(fault "has '${maintainer}': its address, '${address}', is not a mailbox name, an @ and \
a domain")
  elseif(domain MATCHES "${reserved}")
    set(fault "has '${maintainer}': its address is in ${CMAKE_MATCH_2}, a name reserved for \
examples and tests (RFC 2606, RFC 6761) where mail reaches nobody, and the maintainer is whom \
users and Debian's tools write to")
  elseif(NOT domain MATCHES "^[^.]+(\\.[^.]+)+$")
    set(fault "has '${maintainer}': its address, ${address}, names no domain that mail can \
reach after the @, where a domain name has a dot in it; put your own address there")
  else()
    set(fault "")
  endif()
  set(${variable} "${fault}" PARENT_SCOPE)
endfunction()

# velmora_maintainer_message(FAULT VARIABLE): the whole message for a refused maintainer.
function(velmora_maintainer_message fault variable)
  set(${variable}
    "The Debian package needs its maintainer, as 'Name <address>', and ${fault}.\n"
    "Name yourself, with an address where you can be reached, when you configure the build, in\n"
    "the environment or as an option (which outranks the environment):\n"
    "  export VELMORA_MAINTAINER=\"Your Name <your@address>\"\n"
    "  cmake --preset package -DVELMORA_MAINTAINER=\"Your Name <your@address>\"\n"
    "or when you package it:\n"
    "  cpack -G DEB -D CPACK_DEBIAN_PACKAGE_MAINTAINER=\"Your Name <your@address>\""
    PARENT_SCOPE)
endfunction()

# The build's own maintainer, VELMORA_MAINTAINER, given with -D or in the environment: one who
# cannot be is refused at once, before a build that could not be packaged. The package preset
# asks for one (VELMORA_MAINTAINER_REQUIRED); other builds, the tests' among them, may name one
# only when they package.
function(velmora_check_maintainer_option)
  set(description "Maintainer named in the Debian package, as 'Name <address>' (the environment's VELMORA_MAINTAINER when not given)")
  set(VELMORA_MAINTAINER "" CACHE STRING "${description}")
  option(VELMORA_MAINTAINER_REQUIRED "Refuse to configure without VELMORA_MAINTAINER (the package preset)" OFF)
  # The environment's maintainer fills an empty one and follows itself when it changes; one
  # given with -D stays. The cache keeps it for the build's later runs of cmake, which may
  # not see the same environment.
  set(fromEnvironment "$ENV{VELMORA_MAINTAINER}")
  if(NOT fromEnvironment STREQUAL ""
     AND ("${VELMORA_MAINTAINER}" STREQUAL "" OR "${VELMORA_MAINTAINER}" STREQUAL "${VELMORA_MAINTAINER_FROM_ENVIRONMENT}"))
    set(VELMORA_MAINTAINER "${fromEnvironment}" CACHE STRING "${description}" FORCE)
    set(VELMORA_MAINTAINER_FROM_ENVIRONMENT "${fromEnvironment}" CACHE INTERNAL "The environment's last VELMORA_MAINTAINER")
  endif()
  if(VELMORA_MAINTAINER STREQUAL "" AND NOT VELMORA_MAINTAINER_REQUIRED)
    return()
  endif()
  velmora_maintainer_fault("${VELMORA_MAINTAINER}" fault)
  if(fault)
    velmora_maintainer_message("${fault}" message)
    message(FATAL_ERROR ${message})
  endif()
endfunction()
