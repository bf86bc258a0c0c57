# `cmake --install` lays the programs out under a prefix (bin/, share/tamzo/,
# share/applications/, share/doc/tamzo/, the systemd user unit and the XDG
# autostart entry); `cpack -G DEB` makes a Debian package of the same tree.
include(GNUInstallDirs)

install(TARGETS TAMZO TamzoSetup tamzo-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The pictures are drawn at build time (resources/CMakeLists.txt installs them
# into share/tamzo/IMAGES, where the program looks beside its bin/ folder).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tamzo.desktop ${PROJECT_SOURCE_DIR}/packaging/tamzo-setup.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Kiosk terminals: the user unit (enabled per user, or for all users with
# `systemctl --global enable tamzo.service`) and the autostart entry for
# sessions without systemd (it starts TAMZO only where KIOSK=S:1 is set).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tamzo.service DESTINATION lib/systemd/user)
# The desktops read autostart entries from /etc/xdg/autostart only: a system
# install (and the package) puts it there, any other prefix under itself.
if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
  set(TAMZO_AUTOSTART_DIR /etc/xdg/autostart)
else()
  set(TAMZO_AUTOSTART_DIR ${CMAKE_INSTALL_SYSCONFDIR}/xdg/autostart)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tamzo-kiosk-autostart.desktop DESTINATION ${TAMZO_AUTOSTART_DIR}
        RENAME tamzo-kiosk.desktop)

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.md")

# The Debian package. Its dependencies: the packages of every shared library
# the programs link, found by dpkg-shlibdeps (dpkg-dev), and what no program
# links but needs at run time: Qt's platform plugins (in libqt6gui6) and the
# fonts the printouts and screens use.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamzo)
set(CPACK_PACKAGE_VENDOR "TAMZO")
set(CPACK_PACKAGE_CONTACT "TAMZO maintainers <tamzo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Restaurant point-of-sale for touch terminals")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6gui6 (>= 6.4), fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "postgresql-client, fonts-dejavu-core")
include(CPack)
