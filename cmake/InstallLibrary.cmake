# Installation of the engine for host programs, in two components that
# become the Debian packages libkelvor1 (Runtime) and libkelvor-dev
# (Development):
#
# (lib is lib/x86_64-linux-gnu, see CMAKE_INSTALL_LIBDIR)
#   lib/libkelvor.so.1.0.0, libkelvor.so.1       Runtime
#   lib/libkelvor.so, libkelvor.a                Development
#   include/kelvor/*.h                           Development: every header in engine/ itself
#   lib/cmake/Kelvor/                            Development: find_package(Kelvor), Kelvor::kelvor
#                                                (shared) and Kelvor::kelvor_static
#   lib/pkgconfig/kelvor.pc                      Development
#   share/doc/libkelvor-dev/html/                Development: the reference documentation,
#   share/doc-base/libkelvor-dev.kelvor-reference               and its doc-base entry
#   share/doc/<package>/copyright, changelog.gz  both
include(CMakePackageConfigHelpers)

# The public headers are the ones in engine/ itself (src/ holds the internal
# ones): a header added there is installed, and documented, without a change
# here.
file(GLOB KELVOR_PUBLIC_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/*.h)
set(KELVOR_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kelvor)

install(FILES ${KELVOR_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kelvor COMPONENT Development)
# Shared libraries are not executables: mode 0644, as Debian expects.
install(TARGETS kelvor_shared EXPORT KelvorTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(TARGETS kelvor_static EXPORT KelvorTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)

# A stripped installation (the packages: CPACK_STRIP_FILES) also drops the
# .comment sections, the compiler's version stamps, as Debian's own stripping
# does: remove_comment_when_stripping(<component> <installed file>...).
function(remove_comment_when_stripping component)
  foreach(file IN LISTS ARGN)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\" COMMAND_ERROR_IS_FATAL ANY)
      endif()
    " COMPONENT ${component})
  endforeach()
endfunction()
remove_comment_when_stripping(Runtime ${CMAKE_INSTALL_LIBDIR}/libkelvor.so.${KELVOR_LIBRARY_VERSION})
remove_comment_when_stripping(Development ${CMAKE_INSTALL_LIBDIR}/libkelvor.a)
install(EXPORT KelvorTargets NAMESPACE Kelvor:: DESTINATION ${KELVOR_PACKAGE_DIR} COMPONENT Development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KelvorConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KelvorConfig.cmake INSTALL_DESTINATION ${KELVOR_PACKAGE_DIR})
# The ABI version: 1.x accepts any 1.y at or above it.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KelvorConfigVersion.cmake
  VERSION ${KELVOR_LIBRARY_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KelvorConfig.cmake ${PROJECT_BINARY_DIR}/KelvorConfigVersion.cmake
  DESTINATION ${KELVOR_PACKAGE_DIR} COMPONENT Development)

# kelvor.pc names absolute folders, so it is written when installing, for
# the prefix of that installation (as the desktop entry is).
set(KELVOR_PC ${PROJECT_BINARY_DIR}/kelvor.pc)
install(CODE "
  set(KELVOR_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(KELVOR_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(KELVOR_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(KELVOR_LIBRARY_VERSION \"${KELVOR_LIBRARY_VERSION}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/kelvor.pc.in\" \"${KELVOR_PC}\" @ONLY)
" COMPONENT Development)
install(FILES ${KELVOR_PC} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

# The reference documentation: Doxygen reads the public headers' comments
# and fails on anything public left undocumented. `cmake --build build
# --target doc` writes build/doc/html.
set(KELVOR_DOC_HTML ${PROJECT_BINARY_DIR}/doc/html)
if(KELVOR_BUILD_DOC)
  find_package(Doxygen REQUIRED doxygen)
  # The repository's Doxyfile, with this build's output folder.
  set(KELVOR_DOXYFILE ${PROJECT_BINARY_DIR}/Doxyfile.build)
  file(WRITE ${KELVOR_DOXYFILE}
    "@INCLUDE = ${PROJECT_SOURCE_DIR}/Doxyfile\nOUTPUT_DIRECTORY = ${PROJECT_BINARY_DIR}/doc\n")
  add_custom_command(OUTPUT ${KELVOR_DOC_HTML}/index.html
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${KELVOR_DOC_HTML}
    COMMAND Doxygen::doxygen ${KELVOR_DOXYFILE}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DEPENDS ${PROJECT_SOURCE_DIR}/Doxyfile ${PROJECT_SOURCE_DIR}/engine/Engine.md ${KELVOR_PUBLIC_HEADERS}
    COMMENT "Writing the engine's reference documentation")
  add_custom_target(doc ALL DEPENDS ${KELVOR_DOC_HTML}/index.html)
  install(DIRECTORY ${KELVOR_DOC_HTML} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libkelvor-dev
          COMPONENT Development)
  # Its doc-base entry, which names it by absolute path: written when
  # installing, as kelvor.pc is.
  set(KELVOR_DOC_BASE ${PROJECT_BINARY_DIR}/libkelvor-dev.kelvor-reference)
  install(CODE "
    set(KELVOR_DOCDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/doc/libkelvor-dev\")
    configure_file(\"${PROJECT_SOURCE_DIR}/packaging/libkelvor-dev.doc-base.in\" \"${KELVOR_DOC_BASE}\" @ONLY)
  " COMPONENT Development)
  install(FILES ${KELVOR_DOC_BASE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc-base COMPONENT Development)
endif()

# Every package carries the licence and the changelog, compressed without a
# time stamp in the gzip header so that two builds give the same file.
set(KELVOR_CHANGELOG ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${KELVOR_CHANGELOG}
  COMMAND gzip -9n --stdout ${PROJECT_SOURCE_DIR}/packaging/changelog > ${KELVOR_CHANGELOG}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${KELVOR_CHANGELOG})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${KELVOR_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libkelvor1 COMPONENT Runtime)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${KELVOR_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libkelvor-dev COMPONENT Development)
