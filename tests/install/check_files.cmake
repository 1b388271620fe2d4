# The installed tree holds exactly the expected files: the programs, their manual pages,
# the MIME types, the simulator's desktop entry, metainfo and icons, the README, the
# changelog, the copyright file, the documents and the samples. Icons have the size their
# folder names, manual pages the project's version; manual pages and the changelog are
# compressed as Debian wants them, and the copyright file holds the LICENSE's terms.
#   cmake -D INSTALLED=installed.cmake -P check_files.cmake
cmake_minimum_required(VERSION 3.25)
include("${INSTALLED}")

set(expected)
set(man_pages)
foreach(program IN LISTS PROGRAMS)
  list(APPEND expected "${BINDIR}/${program}")
  if(EXISTS "${SOURCE_DIR}/packaging/man/${program}.1.scd")
    list(APPEND man_pages "${MANDIR}/man1/${program}.1.gz")
  endif()
endforeach()
list(APPEND expected ${man_pages} "${DATADIR}/mime/packages/${APP_ID}.xml")

if(Brimlow IN_LIST PROGRAMS)
  set(hicolor "${DATADIR}/icons/hicolor")
  list(APPEND expected "${DATADIR}/applications/${APP_ID}.desktop"
                       "${DATADIR}/metainfo/${APP_ID}.metainfo.xml"
                       "${hicolor}/scalable/apps/${APP_ID}.svg")
  foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected "${hicolor}/${size}x${size}/apps/${APP_ID}.png")
  endforeach()
endif()

list(APPEND expected "${DATADIR}/org.kde.syntax-highlighting/syntax/brimlow-asm.xml"
                     "${DATADIR}/vim/vimfiles/syntax/brimlow.vim"
                     "${DATADIR}/vim/vimfiles/ftdetect/brimlow.vim")

list(APPEND expected "${DOCDIR}/README.md" "${DOCDIR}/changelog.gz" "${DOCDIR}/copyright")
file(GLOB_RECURSE documents RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/docs/*")
# The samples, and in examples/exercises/ the exercises' case files and solutions.
file(GLOB_RECURSE samples RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/examples/*.asm" "${SOURCE_DIR}/examples/*.inbox.txt"
     "${SOURCE_DIR}/examples/*.outbox.txt" "${SOURCE_DIR}/examples/*.cases")
foreach(file IN LISTS documents samples)
  list(APPEND expected "${DOCDIR}/${file}")
endforeach()

file(GLOB_RECURSE installed RELATIVE "${PREFIX}" LIST_DIRECTORIES false "${PREFIX}/*")
set(missing ${expected})
list(REMOVE_ITEM missing ${installed})
set(unexpected ${installed})
list(REMOVE_ITEM unexpected ${expected})
set(problems)
foreach(file IN LISTS missing)
  string(APPEND problems "\n  missing:    ${file}")
endforeach()
foreach(file IN LISTS unexpected)
  string(APPEND problems "\n  unexpected: ${file}")
endforeach()

foreach(program IN LISTS PROGRAMS)
  set(path "${PREFIX}/${BINDIR}/${program}")
  if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
    file(READ "${path}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
      string(APPEND problems "\n  not a program: ${BINDIR}/${program}")
    endif()
  endif()
endforeach()

# A PNG's width and height are the big-endian words at offsets 16 and 20 (IHDR).
if(Brimlow IN_LIST PROGRAMS)
  foreach(size IN LISTS ICON_SIZES)
    set(png "${PREFIX}/${hicolor}/${size}x${size}/apps/${APP_ID}.png")
    if(EXISTS "${png}")
      file(READ "${png}" header LIMIT 24 HEX)
      string(SUBSTRING "${header}" 32 16 dimensions)
      string(SUBSTRING "${dimensions}" 0 8 width)
      string(SUBSTRING "${dimensions}" 8 8 height)
      math(EXPR width "0x${width}")
      math(EXPR height "0x${height}")
      if(NOT header MATCHES "^89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
        string(APPEND problems "\n  ${size}x${size} icon is not a ${size}x${size} PNG "
                               "(${width}x${height}, header ${header})")
      endif()
    endif()
  endforeach()
endif()

# Manual pages and the changelog as Debian wants them: gzip at its best (extra flags 02)
# without the input's name or time (flags and time 0), so a build makes the same bytes.
foreach(file IN LISTS man_pages ITEMS "${DOCDIR}/changelog.gz")
  if(EXISTS "${PREFIX}/${file}")
    file(READ "${PREFIX}/${file}" header LIMIT 9 HEX)
    if(NOT header STREQUAL "1f8b08000000000002")
      string(APPEND problems "\n  ${file} is not compressed by gzip -9n (header ${header})")
    endif()
  endif()
endforeach()

foreach(page IN LISTS man_pages)
  if(EXISTS "${PREFIX}/${page}")
    get_filename_component(program "${page}" NAME_WLE)
    get_filename_component(program "${program}" NAME_WLE)
    execute_process(COMMAND "${GZIP}" -dc "${PREFIX}/${page}" OUTPUT_VARIABLE text
                    RESULT_VARIABLE result)
    string(REGEX MATCH "(^|\n)\\.TH [^\n]*" title "${text}")
    string(STRIP "${title}" title)
    if(NOT result EQUAL 0 OR NOT title MATCHES "^\\.TH \"${program}\" \"1\" .*\"Brimlow ${VERSION}\"")
      string(APPEND problems "\n  ${page} has no title line for ${program} "
                             "version ${VERSION}: \"${title}\"")
    endif()
  endif()
endforeach()

# The copyright file's licence text is the LICENSE's terms, in the file's paragraph form.
set(copyright "${PREFIX}/${DOCDIR}/copyright")
if(EXISTS "${copyright}")
  file(READ "${copyright}" text)
  file(READ "${SOURCE_DIR}/LICENSE" license)
  string(REGEX REPLACE "^MIT License\n\nCopyright [^\n]*\n\n" "" terms "${license}")
  if(NOT text MATCHES "\nLicense: Expat\n( [^ \n][^\n]*\n)+$")
    string(APPEND problems "\n  ${DOCDIR}/copyright ends in no Expat licence text")
  else()
    string(REGEX REPLACE ".*\nLicense: Expat\n" "" shown "${text}")
    string(REGEX REPLACE "(^|\n) \\.\n" "\\1\n" shown "${shown}")
    string(REGEX REPLACE "(^|\n) " "\\1" shown "${shown}")
    if(NOT shown STREQUAL terms)
      string(APPEND problems "\n  ${DOCDIR}/copyright's Expat text is not the LICENSE's "
                             "terms:\n${shown}")
    endif()
  endif()
endif()

if(problems)
  message(FATAL_ERROR "the tree installed in ${PREFIX} is not as expected:${problems}")
endif()
