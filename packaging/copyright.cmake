# Makes the Debian copyright file (machine-readable format 1.0) from the project's
# LICENSE: its copyright line and its terms, as the Expat licence that Debian calls the
# MIT licence by. The metainfo file's own licence (its metadata_license) is named beside.
#   cmake -D LICENSE=... -D METAINFO=....metainfo.xml.in -D CONTACT="NAME <EMAIL>"
#         -D OUTPUT=copyright -P copyright.cmake
file(READ "${LICENSE}" license)
if(NOT license MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
  message(FATAL_ERROR "${LICENSE} is not the MIT licence's title, copyright line and terms")
endif()
set(holder "${CMAKE_MATCH_1}")
set(terms "${CMAKE_MATCH_2}")
# A paragraph's lines start with a space; an empty line is a lone full stop.
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")

file(READ "${METAINFO}" metainfo)
if(NOT metainfo MATCHES "<metadata_license>([^<]+)</metadata_license>")
  message(FATAL_ERROR "${METAINFO} names no metadata_license")
endif()
set(metadata_license "${CMAKE_MATCH_1}")
get_filename_component(metainfo_name "${METAINFO}" NAME)

file(WRITE "${OUTPUT}.part" "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Brimlow and Quorrel
Upstream-Contact: ${CONTACT}

Files: *
Copyright: ${holder}
License: Expat

Files: packaging/${metainfo_name}
Copyright: ${holder}
License: ${metadata_license}
 On Debian systems, the complete text of this licence is in
 /usr/share/common-licenses/${metadata_license}.

License: Expat
 ${terms}
")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
