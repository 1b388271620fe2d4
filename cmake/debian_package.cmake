# The Debian package that `cpack` makes from the install rules (scripts/package):
# brimlow_VERSION_ARCH.deb, its library dependencies found by dpkg-shlibdeps.
set(BRIMLOW_PACKAGE_CONTACT "The Brimlow and Quorrel developers"
    CACHE STRING "Maintainer of the Debian package, as NAME <EMAIL>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimlow)
set(CPACK_PACKAGE_VENDOR "The Brimlow and Quorrel developers")
set(CPACK_PACKAGE_CONTACT "${BRIMLOW_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulator and assembler of a decimal teaching computer")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Brimlow shows a decimal computer of 100 mailboxes, a calculator with a zero light and "
    "a positive light, an instruction counter, an inbox and an outbox, and runs a program "
    "on it one instruction at a time or to its halt. Quorrel assembles sources into the "
    "machine files that Brimlow opens; brimlow-run runs them in the console. Sample "
    "programs are in /usr/share/doc/brimlow/examples.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
