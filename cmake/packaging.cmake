# What an installation holds and the packages made of it: on Linux a Debian package (the program
# in bin/, the beep and the sample drawing in share/sorami/, the desktop entry, the drawings'
# MIME type, the icons, the man page and the AppStream metainfo); on Windows an NSIS installer
# and a portable zip with the two programs, the beep and the sample side by side. The program
# finds the installed beep relative to its own place (shell/settings_folder.h), so these places
# and that rule go together. `sorami_package_contents` builds everything installed, so the
# packages can be made from a fresh build folder.
if(NOT TARGET sorami)
  return()
endif()

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(CPACK_PACKAGE_NAME sorami)
set(CPACK_PACKAGE_VENDOR "The Sorami developers")
set(CPACK_PACKAGE_CONTACT "The Sorami developers <sorami@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drawing tool that replays line art through the mouse")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Sorami)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

if(WIN32)
  install(TARGETS sorami sorami_cli RUNTIME DESTINATION .)
  add_custom_target(sorami_package_contents DEPENDS sorami sorami_cli)
  install(FILES ${PROJECT_SOURCE_DIR}/wav/beep1.wav DESTINATION wav)
  install(FILES ${PROJECT_SOURCE_DIR}/samples/sample.srm DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

  set(CPACK_GENERATOR NSIS ZIP)
  set(CPACK_PACKAGE_FILE_NAME sorami-${PROJECT_VERSION}-win64)
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")  # the 64-bit stubs, for Program Files
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_PACKAGE_NAME Sorami)
  set(CPACK_NSIS_DISPLAY_NAME Sorami)
  set(CPACK_NSIS_INSTALLED_ICON_NAME sorami.exe)
  set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
  # The Start-menu entry keeps the settings in the user's own folder (%APPDATA%\Sorami); run
  # from the portable zip's folder, the program keeps them beside itself.
  set(CPACK_NSIS_CREATE_ICONS_EXTRA
      "CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\Sorami.lnk' '$INSTDIR\\\\sorami.exe' '--user-folder'")
  set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\Sorami.lnk'")
  include(CPack)
  return()
endif()

include(GNUInstallDirs)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
install(TARGETS sorami RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/wav/beep1.wav DESTINATION ${CMAKE_INSTALL_DATADIR}/sorami/wav)
install(FILES ${PROJECT_SOURCE_DIR}/samples/sample.srm DESTINATION ${CMAKE_INSTALL_DATADIR}/sorami)
# The entry names the program by the package's path: KWin grants its fake input (the replay's
# pointer on KDE Plasma's Wayland) only to the program at the path a desktop file names.
set(SORAMI_INSTALLED_PROGRAM ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/sorami)
configure_file(${packaging_dir}/org.sorami.sorami.desktop.in
               ${CMAKE_CURRENT_BINARY_DIR}/packaging/org.sorami.sorami.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/org.sorami.sorami.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/org.sorami.sorami.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_dir}/sorami.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${packaging_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The icons of the hicolor theme, enlarged from the program's own pictures pixel for pixel, and
# the drawing's icon, a page with the program's picture on it, made the same way; the man page
# and the changelog compressed as Debian keeps them.
find_program(SORAMI_MAGICK NAMES convert magick REQUIRED)
find_program(SORAMI_GZIP gzip REQUIRED)
set(icon_dir ${PROJECT_SOURCE_DIR}/src/shell/icons)
set(made_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging)
set(made_files)
foreach(size_source IN ITEMS 16:sorami16:100 32:sorami32:100 48:sorami16:300 128:sorami32:400
                             256:sorami32:800)
  string(REPLACE ":" ";" parts ${size_source})
  list(GET parts 0 size)
  list(GET parts 1 source)
  list(GET parts 2 percent)
  set(icon ${made_dir}/icons/${size}/sorami.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${made_dir}/icons/${size}
    COMMAND ${SORAMI_MAGICK} ${icon_dir}/${source}.png -filter point -resize ${percent}% -strip
            ${icon}
    DEPENDS ${icon_dir}/${source}.png VERBATIM)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  list(APPEND made_files ${icon})
endforeach()
set(drawing_icon_name application-x-sorami-drawing)
set(drawing_page ${made_dir}/icons/${drawing_icon_name}.png)
add_custom_command(OUTPUT ${drawing_page}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${made_dir}/icons
  COMMAND ${SORAMI_MAGICK} -size 32x32 xc:none +antialias -fill white -stroke "#6c6c6c"
          -draw "polygon 5,1 20,1 26,7 26,30 5,30" -fill "#dcdcdc" -draw "polygon 20,1 20,7 26,7"
          ${icon_dir}/sorami16.png -geometry +8+12 -composite -strip ${drawing_page}
  DEPENDS ${icon_dir}/sorami16.png VERBATIM)
foreach(size_resize IN ITEMS 16:box:50 32:point:100 48:triangle:150 128:point:400 256:point:800)
  string(REPLACE ":" ";" parts ${size_resize})
  list(GET parts 0 size)
  list(GET parts 1 filter)
  list(GET parts 2 percent)
  set(icon ${made_dir}/icons/${size}/${drawing_icon_name}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${made_dir}/icons/${size}
    COMMAND ${SORAMI_MAGICK} ${drawing_page} -filter ${filter} -resize ${percent}% -strip ${icon}
    DEPENDS ${drawing_page} VERBATIM)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/mimetypes)
  list(APPEND made_files ${icon})
endforeach()
foreach(name_source IN ITEMS sorami.1:sorami.1 changelog:changelog)
  string(REPLACE ":" ";" parts ${name_source})
  list(GET parts 0 name)
  list(GET parts 1 source)
  set(compressed ${made_dir}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${made_dir}
    COMMAND ${SORAMI_GZIP} -9nc ${packaging_dir}/${source} > ${compressed}
    DEPENDS ${packaging_dir}/${source})
  list(APPEND made_files ${compressed})
endforeach()
add_custom_target(sorami_packaging_files ALL DEPENDS ${made_files})
add_custom_target(sorami_package_contents DEPENDS sorami sorami_packaging_files)
install(FILES ${made_dir}/sorami.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${made_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://sorami.example.org/)
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Sorami is a drawing tool whose product is a replay: line art drawn in\n"
  "its window, in four layers, is replayed on a global hotkey into whatever\n"
  "window lies under the pointer, by moving the pointer and pressing and\n"
  "releasing the left button, paced to the millisecond.")
# The libraries the program links (Qt 6 Widgets, libX11, libXtst, SDL2; libXi comes with
# libXtst) as dpkg-shlibdeps finds them, and the font it draws its Japanese texts with; Qt's
# own Japanese texts (the file dialogs' buttons) are recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's wayland platform is a plugin, loaded at run time, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
