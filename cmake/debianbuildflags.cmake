# The compiler and linker flags that Debian's own packages are built with, as dpkg-buildflags
# gives them with every hardening feature: stack protector, _FORTIFY_SOURCE, format checks,
# read-only relocations bound at start (relro, bindnow); PIE is the compiler's default. The
# optimisation and debug information stay the build type's. For builds whose programs go into
# the Debian package (the package, test and cross-arm64 presets).
option(VELMORA_DEBIAN_BUILD_FLAGS "Build with the hardening flags of Debian's own packages (dpkg-buildflags)" OFF)
if(NOT VELMORA_DEBIAN_BUILD_FLAGS)
  return()
endif()
if(VELMORA_SANITIZE OR VELMORA_FUZZ)
  message(FATAL_ERROR "VELMORA_DEBIAN_BUILD_FLAGS is for the builds that are packaged; leave it off with "
                      "VELMORA_SANITIZE and VELMORA_FUZZ")
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(FATAL_ERROR "VELMORA_DEBIAN_BUILD_FLAGS needs dpkg-buildflags (Debian: dpkg-dev; scripts/setup package)")
endif()

# A cross build asks for the flags of the architecture its programs run on.
set(hostArchitecture)
if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE)
  execute_process(
      COMMAND dpkg-architecture --host-type ${CMAKE_LIBRARY_ARCHITECTURE} --query DEB_HOST_ARCH
      OUTPUT_VARIABLE hostArchitecture OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  set(hostArchitecture DEB_HOST_ARCH=${hostArchitecture})
endif()

# debianBuildFlags(VARIABLE FLAG): dpkg-buildflags --get FLAG, run in the source folder so that
# its -ffile-prefix-map makes the source paths in the programs relative.
function(debianBuildFlags variable flag)
  execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              "DEB_${flag}_MAINT_STRIP=-g -O2" ${hostArchitecture}
              ${DPKG_BUILDFLAGS} --get ${flag}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()

debianBuildFlags(debianCppFlags CPPFLAGS)
debianBuildFlags(debianCxxFlags CXXFLAGS)
debianBuildFlags(debianLdFlags LDFLAGS)
# Ordinary variables over the cache's, so that configuring again does not add them twice.
string(APPEND CMAKE_CXX_FLAGS " ${debianCppFlags} ${debianCxxFlags}")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${debianLdFlags}")
endforeach()
message(STATUS "Debian's build flags: ${debianCppFlags} ${debianCxxFlags}; linking: ${debianLdFlags}")
