# What `cmake --install` puts where (the usual Linux layout), and the Debian
# package that scripts/package.sh makes of it with CPack.
include(GNUInstallDirs)

set(QUADRILO_APP_ID org.quadrilo.Quadrilo)

install(TARGETS quadrilo talvera-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The dictionaries: the default language, and each language in its own folder,
# where the program finds the one of the desktop's language (and a host's
# --files/--language and --language-file find theirs).
install(FILES ${quadrilo_dictionary} DESTINATION ${CMAKE_INSTALL_DATADIR}/quadrilo)
install(FILES data/quadrilo.itl DESTINATION ${CMAKE_INSTALL_DATADIR}/quadrilo/en)
foreach(language de fr es it)
  install(FILES data/${language}/quadrilo.itl DESTINATION ${CMAKE_INSTALL_DATADIR}/quadrilo/${language})
endforeach()
install(FILES data/host/values.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/quadrilo RENAME host-values.txt)

install(FILES data/desktop/${QUADRILO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/desktop/${QUADRILO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/icons/quadrilo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUADRILO_APP_ID}.svg)
foreach(size 48 64 128 256)
  install(FILES data/icons/quadrilo-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUADRILO_APP_ID}.png)
endforeach()

install(FILES docs/man/quadrilo.1 docs/man/talvera-host.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The documents under the package's own name, with the copyright file in the
# Debian format where Debian keeps it.
set(QUADRILO_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/quadrilo)
install(FILES README.md docs/user-guide.md docs/hostlink.md data/debian/copyright DESTINATION ${QUADRILO_DOCDIR})
# The guide shows its pictures from beside it.
install(DIRECTORY docs/images DESTINATION ${QUADRILO_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quadrilo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Quadrilo developers <developers@quadrilo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Teaching simulation of the left Riemann sum")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The dependencies come from the binaries (dpkg-shlibdeps), not from a hand-made list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
include(CPack)
