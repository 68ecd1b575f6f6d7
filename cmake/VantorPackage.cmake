# The Debian package (scripts/package builds and checks it): what `cmake --install` installs,
# with the libraries it needs worked out by dpkg-shlibdeps from the binary.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VENDOR "Vantor Racing")
set(CPACK_PACKAGE_CONTACT "Vantor Racing <games@vantorracing.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade car-racing game")
set(CPACK_PACKAGE_DESCRIPTION "Race computer drivers in five race types (sprint, circuit, time
attack, lap knockout and speed trap) with one of three cars, on the keyboard,
or headless from the command line, where a race runs by itself and prints
its results.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY vantor)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# CPack's debug-information step strips the game itself (hence no CPACK_STRIP_FILES) and moves
# its debug information into vantor-dbgsym (found by build id), with which the crash report
# names functions and source lines again.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VANTOR_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added to the computed ones: the GUI's fonts, read from their Debian paths at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra")
# Sound and the window come through libraries the game opens at run time: the Mesa drivers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
