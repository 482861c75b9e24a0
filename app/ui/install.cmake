# Where `cmake --install` puts the card designer: the program in bin/, its folder (pictures,
# format previews, help) in share/kartolino/ where the program looks for it above bin/, and
# the desktop entry, file type and icon where the desktop finds them. The sample cards stay
# in the source tree.
include(GNUInstallDirs)

if(TARGET kartolino)
  install(TARGETS kartolino RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(
  DIRECTORY ${PROJECT_SOURCE_DIR}/assets/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/kartolino
  PATTERN samples EXCLUDE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/desktop/kartolino.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/desktop/kartolino.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/kartolino.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
