# Installation of the application as a desktop program, and its Debian
# package (cpack -G DEB in the build tree).
#
#   bin/matrixapp
#   share/matrixapp/KELVOR.TXT                  read by Info from the current folder
#   share/applications/matrixapp.desktop        starts the program in share/matrixapp
#   share/icons/hicolor/32x32/apps/matrixapp.png
include(GNUInstallDirs)

install(TARGETS matrixapp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/KELVOR.TXT DESTINATION ${CMAKE_INSTALL_DATADIR}/matrixapp)

# The icon is the about box's picture, written out by a tool of the build.
set(MATRIXAPP_ICON ${PROJECT_BINARY_DIR}/matrixapp.png)
add_custom_command(OUTPUT ${MATRIXAPP_ICON}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:ExportIcon> ${MATRIXAPP_ICON}
  DEPENDS ExportIcon
  COMMENT "Writing the program icon")
add_custom_target(matrixapp_icon ALL DEPENDS ${MATRIXAPP_ICON})
install(FILES ${MATRIXAPP_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)

# The desktop entry names absolute folders, so it is written when installing,
# for the prefix of that installation (cmake --install --prefix, or /usr in
# the package).
set(MATRIXAPP_DESKTOP ${PROJECT_BINARY_DIR}/matrixapp.desktop)
install(CODE "
  set(MATRIXAPP_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(MATRIXAPP_DATADIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/matrixapp\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/matrixapp.desktop.in\" \"${MATRIXAPP_DESKTOP}\" @ONLY)
")
install(FILES ${MATRIXAPP_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Debian package, installing to /usr. Dependencies come from the
# shared libraries the program links (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME matrixapp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Matrix application developers <matrixapp@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop matrix calculator")
set(CPACK_PACKAGE_DESCRIPTION
    "Computes inverses, determinants, ranks, Gauss, Hermite and LU forms, characteristic equations, adjoints and eigenvalues of matrices with reproducible six-byte real arithmetic, and writes every result as text.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
