# The Debian package that `cpack` makes from the install rules (scripts/package):
# brimlow_VERSION_ARCH.deb, its library dependencies found by dpkg-shlibdeps.
include(${CMAKE_CURRENT_LIST_DIR}/package_contact.cmake)
set(BRIMLOW_PACKAGE_MAINTAINER ""
    CACHE STRING "Maintainer of the Debian package, as NAME <EMAIL> (empty: DEBFULLNAME and DEBEMAIL, else the project's address)")
if(BRIMLOW_PACKAGE_MAINTAINER)
  brimlow_package_contact(maintainer "${BRIMLOW_PACKAGE_MAINTAINER}" "" "")
else()
  brimlow_package_contact(maintainer "${BRIMLOW_CONTACT}" "$ENV{DEBFULLNAME}" "$ENV{DEBEMAIL}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimlow)
set(CPACK_PACKAGE_VENDOR "The Brimlow and Quorrel developers")
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulator and assembler of a decimal teaching computer")
# CPack keeps these lines as they are, each indented by one space; Debian shows the list's
# lines, indented by two, as they are too, and lintian wants them within 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A decimal computer made for learning how a machine runs a program: 100\n"
    "mailboxes of three digits, a calculator with a zero light and a positive\n"
    "light, an instruction counter, an inbox and an outbox. The package holds\n"
    "four programs for it:\n"
    " * Brimlow, the simulator window, shows the machine and runs a program\n"
    "   on it one instruction at a time or to its halt, marking every change;\n"
    "   it has breakpoints, Continue, Step Back and Animate, shows the source\n"
    "   beside the machine file and runs a program's test cases.\n"
    " * Quorrel, the assembler, turns a source of mnemonics, labels and data\n"
    "   into a machine file, a listing and an error file.\n"
    " * brimlow-run runs a machine file in the console, for scripts.\n"
    " * brimlow-check checks programs against test cases, for teachers and\n"
    "   autograding, and writes JUnit, JSON, Gradescope and CSV reports.\n"
    "\n"
    "Sample programs are in /usr/share/doc/brimlow/examples.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
