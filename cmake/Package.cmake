# The Debian package: `cpack -G DEB` in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr (scripts/package.sh does both), so that the
# program's compiled-in SDK folder is the one the package installs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantiro-r88)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR VANTIRO)
set(CPACK_PACKAGE_CONTACT "VANTIRO Linux <linux@vantiro.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility of the VANTIRO R88 peripherals")
set(CPACK_PACKAGE_DESCRIPTION
  "Sets the key assignments, macros, lighting, polling rate, DPI stages, equaliser
and microphone of the VANTIRO R88 keyboard, mouse, mouse pad and headset,
grouped into named profiles. Comes with r88ctl, the command-line companion,
and the udev rule that lets the user at the seat use the devices.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-open hands a downloaded package to the desktop's installer; the
# Chinese texts need a CJK font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_SOURCE_DIR}/data/debian/postinst ${CMAKE_SOURCE_DIR}/data/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
