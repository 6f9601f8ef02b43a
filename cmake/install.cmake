# Install rules, the CMake package (find_package(tavirkon) -> tavirkon::core)
# and the Debian package (cpack -G DEB).
#
# Where the bundled data is found once installed:
# - the programs look in <their directory>/../share/tavirkon first, so any
#   prefix works, moved or unpacked elsewhere (DESTDIR, dpkg -x), and the
#   compiled-in directory of the build tree is never reached;
# - a program of a library user lives anywhere, so the installed library is
#   the one piece whose compiled-in data directory must be the installed one:
#   it is built a second time from the same objects, with the data directory
#   file compiled for <prefix>/share/tavirkon (and a third time for the
#   Debian package, whose prefix is /usr whatever the build's prefix is).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TAVIRKON_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/tavirkon)
set(TAVIRKON_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/tavirkon)
set(TAVIRKON_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/tavirkon)
set(TAVIRKON_DEB_PREFIX /usr)
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin" OR NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
  message(WARNING "The installed programs look for their data in <bindir>/../share/tavirkon; with "
                  "CMAKE_INSTALL_BINDIR=${CMAKE_INSTALL_BINDIR} and CMAKE_INSTALL_DATADIR=${CMAKE_INSTALL_DATADIR} "
                  "they fall back to ${TAVIRKON_DATA_DIR}")
endif()

add_library(tavirkon::core ALIAS tavirkon_core)

# The library as installed: every object of tavirkon_core but the one that
# holds the data directory, which is compiled again for `data_dir`.
find_package(Threads REQUIRED)
function(tavirkon_installed_library target data_dir)
  add_library(${target}_data_dir OBJECT ${PROJECT_SOURCE_DIR}/src/common/open_file.cpp)
  target_include_directories(${target}_data_dir PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${target}_data_dir PRIVATE TAVIRKON_DATA_DIR="${data_dir}")
  add_library(${target} STATIC $<TARGET_OBJECTS:${target}_data_dir>)
  foreach(sub IN LISTS TAVIRKON_SUBSYSTEMS)
    target_sources(${target} PRIVATE $<FILTER:$<TARGET_OBJECTS:tk_${sub}>,EXCLUDE,/src/common/open_file\\.cpp\\.o$>)
  endforeach()
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${TAVIRKON_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} INTERFACE cxx_std_20)
  # Grids are computed on several threads.
  target_link_libraries(${target} INTERFACE Threads::Threads)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME tavirkon_core EXPORT_NAME core
                        ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${target})
endfunction()
tavirkon_installed_library(tavirkon_core_installed ${CMAKE_INSTALL_FULL_DATADIR}/tavirkon)
tavirkon_installed_library(tavirkon_core_deb ${TAVIRKON_DEB_PREFIX}/${TAVIRKON_INSTALL_DATADIR})

# Components: Runtime, Data and Development go everywhere; Library (the
# archive for cmake --install) and DebLibrary (the archive for the Debian
# package, never installed by cmake --install) are the same file built for
# the two prefixes.
set(_programs tavirkon)
foreach(tool IN ITEMS tavirkon-mkdb tavirkon-water)
  if(TARGET ${tool})
    list(APPEND _programs ${tool})
  endif()
endforeach()
install(TARGETS ${_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(TARGETS tavirkon_core_installed EXPORT tavirkonTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Library)
install(FILES $<TARGET_FILE:tavirkon_core_deb> DESTINATION ${CMAKE_INSTALL_LIBDIR}
        COMPONENT DebLibrary EXCLUDE_FROM_ALL)

# The headers of the typed interface, and of the core only the root of the
# program's exceptions, which the interface's errors derive from: each
# includes only the standard library and its neighbours
# (tests/install/check_headers.sh checks the installed tree), so the core's
# other headers stay free to change. core_types.h is the interface's bridge to
# the core, for its own sources.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/api/ DESTINATION ${TAVIRKON_INSTALL_INCLUDEDIR}/api COMPONENT Development
        FILES_MATCHING PATTERN "*.h" PATTERN "core_types.h" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/src/common/error.h DESTINATION ${TAVIRKON_INSTALL_INCLUDEDIR}/common
        COMPONENT Development)

# Every data file: the database, its species table and references, and what
# later joins them; not the files that build or check them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${TAVIRKON_INSTALL_DATADIR} COMPONENT Data
        PATTERN "CMakeLists.txt" EXCLUDE PATTERN "*.cmake" EXCLUDE)

install(EXPORT tavirkonTargets NAMESPACE tavirkon:: DESTINATION ${TAVIRKON_INSTALL_CMAKEDIR}
        COMPONENT Development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/tavirkonConfig.cmake.in ${PROJECT_BINARY_DIR}/tavirkonConfig.cmake
                              INSTALL_DESTINATION ${TAVIRKON_INSTALL_CMAKEDIR}
                              PATH_VARS TAVIRKON_INSTALL_DATADIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tavirkonConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tavirkonConfig.cmake ${PROJECT_BINARY_DIR}/tavirkonConfigVersion.cmake
        DESTINATION ${TAVIRKON_INSTALL_CMAKEDIR} COMPONENT Development)

# The Debian package: the same files under /usr, as one package.
set(TAVIRKON_PACKAGE_MAINTAINER "TAVIRKON maintainers <maintainers@tavirkon.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME tavirkon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TAVIRKON")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "standard molal thermodynamic properties of reactions at high temperature and pressure")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "TAVIRKON computes log K, dG, dH, dS, dV and dCp of reactions among minerals, gases, aqueous species and H2O "
    "at temperatures and pressures away from 25 degC and 1 bar (H2O from the Haar-Gallagher-Kell equation of "
    "state, aqueous species from the revised Helgeson-Kirkham-Flowers equations). The package holds the program, "
    "its bundled database, and the C++ library with its headers and CMake package (find_package(tavirkon), "
    "target tavirkon::core).")
set(CPACK_PACKAGING_INSTALL_PREFIX ${TAVIRKON_DEB_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Runtime Data Development DebLibrary)
set(CPACK_DEBIAN_PACKAGE_NAME tavirkon)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TAVIRKON_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
