# Installation of the application as a desktop program (component Program),
# and the three Debian packages (cpack -G DEB in the build tree): matrixapp,
# libkelvor1 and libkelvor-dev (the last two from InstallLibrary.cmake). The
# desktop entry, the icons and the software-centre metadata share one
# reverse-DNS id.
#
#   bin/matrixapp
#   share/matrixapp/KELVOR.TXT                  read by Info from the current folder
#   share/applications/ID.desktop               starts the program in share/matrixapp
#   share/icons/hicolor/NxN/apps/ID.png         N = 16 22 24 32 48 64 128 256
#   share/icons/hicolor/scalable/apps/ID.svg
#   share/metainfo/ID.metainfo.xml
#   share/man/man1/matrixapp.1.gz
#   share/doc/matrixapp/copyright, changelog.gz
set(MATRIXAPP_ID io.github.matrixapp.MatrixApp)
set(MATRIXAPP_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

# Symbols resolved at start-up, so that the relocations can be made read-only.
target_link_options(matrixapp PRIVATE LINKER:-z,relro,-z,now)

# Under a prefix of its own the program finds the shared engine beside it;
# under /usr (the package) the loader finds it in the system's folder, and
# Debian wants no search path in the binary.
set_target_properties(matrixapp PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
install(TARGETS matrixapp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Program)
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    file(RPATH_REMOVE FILE \"\$ENV{DESTDIR}/usr/${CMAKE_INSTALL_BINDIR}/matrixapp\")
  endif()
" COMPONENT Program)
remove_comment_when_stripping(Program ${CMAKE_INSTALL_BINDIR}/matrixapp)
install(FILES ${PROJECT_SOURCE_DIR}/app/KELVOR.TXT DESTINATION ${CMAKE_INSTALL_DATADIR}/matrixapp COMPONENT Program)

# The icons are the program's picture at every size, written into the
# theme's folders by a tool of the build; the scalable one is drawn by hand.
set(MATRIXAPP_ICON_SIZES 16 22 24 32 48 64 128 256)
set(MATRIXAPP_ICON_THEME ${PROJECT_BINARY_DIR}/icons/hicolor)
set(MATRIXAPP_ICONS)
foreach(size ${MATRIXAPP_ICON_SIZES})
  list(APPEND MATRIXAPP_ICONS ${MATRIXAPP_ICON_THEME}/${size}x${size}/apps/${MATRIXAPP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${MATRIXAPP_ICONS}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:ExportIcon> ${MATRIXAPP_ICON_THEME} ${MATRIXAPP_ID}
  DEPENDS ExportIcon
  COMMENT "Writing the program icons")
add_custom_target(matrixapp_icon ALL DEPENDS ${MATRIXAPP_ICONS})
install(DIRECTORY ${MATRIXAPP_ICON_THEME} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT Program)
install(FILES ${MATRIXAPP_PACKAGING}/matrixapp.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${MATRIXAPP_ID}.svg COMPONENT Program)

install(FILES ${MATRIXAPP_PACKAGING}/${MATRIXAPP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT Program)

# The manual page goes compressed, without a time stamp in the gzip header,
# so that two builds give the same file (the changelog.gz that every package
# carries is written in InstallLibrary.cmake).
set(MATRIXAPP_MANPAGE ${PROJECT_BINARY_DIR}/matrixapp.1.gz)
add_custom_command(OUTPUT ${MATRIXAPP_MANPAGE}
  COMMAND gzip -9n --stdout ${MATRIXAPP_PACKAGING}/matrixapp.1 > ${MATRIXAPP_MANPAGE}
  DEPENDS ${MATRIXAPP_PACKAGING}/matrixapp.1
  COMMENT "Compressing the manual page")
add_custom_target(matrixapp_docs ALL DEPENDS ${MATRIXAPP_MANPAGE})
install(FILES ${MATRIXAPP_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Program)
# The package is the project's own (native), so its changelog is
# changelog.gz rather than changelog.Debian.gz.
install(FILES ${MATRIXAPP_PACKAGING}/copyright ${KELVOR_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/matrixapp COMPONENT Program)

# The desktop entry names absolute folders, so it is written when installing,
# for the prefix of that installation (cmake --install --prefix, or /usr in
# the package).
set(MATRIXAPP_DESKTOP ${PROJECT_BINARY_DIR}/${MATRIXAPP_ID}.desktop)
install(CODE "
  set(MATRIXAPP_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(MATRIXAPP_DATADIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/matrixapp\")
  set(MATRIXAPP_ID \"${MATRIXAPP_ID}\")
  configure_file(\"${MATRIXAPP_PACKAGING}/matrixapp.desktop.in\" \"${MATRIXAPP_DESKTOP}\" @ONLY)
" COMPONENT Program)
install(FILES ${MATRIXAPP_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Program)

