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
# prefix (/usr, /usr/local, and the package) puts it there, any other prefix
# under itself. Decided when installing, so `--prefix DIR` never writes to /etc.
install(CODE "
  if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr(/local)?/?$\")
    set(tamzo_autostart_dir /etc/xdg/autostart)
  else()
    set(tamzo_autostart_dir \"\${CMAKE_INSTALL_PREFIX}/etc/xdg/autostart\")
  endif()
  file(INSTALL DESTINATION \"\${tamzo_autostart_dir}\" TYPE FILE RENAME tamzo-kiosk.desktop
       FILES \"${PROJECT_SOURCE_DIR}/packaging/tamzo-kiosk-autostart.desktop\")
")

# The documentation folder carries the package's name, as Debian's do.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tamzo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tamzo FILES_MATCHING PATTERN "*.md")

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
