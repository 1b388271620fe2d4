# What `cmake --install` puts where (GNU layout), and the Debian package made from it.
# The desktop files, icons and manual pages are built in packaging/.
include(GNUInstallDirs)

# Every program of the project, in the order the manual pages list them.
set(BRIMLOW_PROGRAMS Brimlow Quorrel brimlow-run brimlow-check)
set(brimlow_installed_programs)
foreach(program IN LISTS BRIMLOW_PROGRAMS)
  if(TARGET ${program})
    list(APPEND brimlow_installed_programs ${program})
  endif()
endforeach()
install(TARGETS ${brimlow_installed_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cpack, cmake --install --strip) also drops what Debian's own packages
# drop: the compiler's ident (.comment) and the .note section.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program IN ITEMS ${brimlow_installed_programs})
        set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                                --remove-section=.note \"\${path}\" RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
          message(FATAL_ERROR \"${CMAKE_STRIP} could not strip \${path}\")
        endif()
      endforeach()
    endif()")
endif()

# The README, the documents and the sample programs with their inboxes, expected
# outboxes and test cases; in examples/exercises/ the exercises' case files, and their
# solutions in a folder of their own.
set(BRIMLOW_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/brimlow)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${BRIMLOW_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${BRIMLOW_DOCDIR}/docs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${BRIMLOW_DOCDIR}/examples
        FILES_MATCHING PATTERN "*.asm" PATTERN "*.inbox.txt" PATTERN "*.outbox.txt"
                       PATTERN "*.cases")

# Source highlighting for the editors that read these folders.
install(FILES ${PROJECT_SOURCE_DIR}/editors/brimlow-asm.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/org.kde.syntax-highlighting/syntax)
# Vim reads share/vim/vimfiles of /usr, but no such folder of a user's prefix: an install
# into ~/.local puts its Vim files into ~/.vim, the first folder of that user's Vim. The
# prefix is known only when installing (cmake --install --prefix).
install(CODE "set(brimlow_vim_files \"${PROJECT_SOURCE_DIR}/editors/vim/\")
  set(brimlow_datadir \"${CMAKE_INSTALL_DATAROOTDIR}\")")
install(CODE [[
  cmake_path(ABSOLUTE_PATH brimlow_datadir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}")
  set(brimlow_vim_dir "${brimlow_datadir}/vim/vimfiles")
  if(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
    cmake_path(SET brimlow_prefix NORMALIZE "${CMAKE_INSTALL_PREFIX}/")
    cmake_path(SET brimlow_user_prefix NORMALIZE "$ENV{HOME}/.local/")
    if(brimlow_prefix STREQUAL brimlow_user_prefix)
      set(brimlow_vim_dir "$ENV{HOME}/.vim")
    endif()
  endif()
  file(INSTALL "${brimlow_vim_files}" DESTINATION "${brimlow_vim_dir}")
]])

# The PNG sizes that packaging/ renders the simulator's icon in.
set(BRIMLOW_ICON_SIZES 16 22 24 32 48 64 128 256)
add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${PROJECT_BINARY_DIR}/packaging)

include(${CMAKE_CURRENT_LIST_DIR}/debian_package.cmake)
