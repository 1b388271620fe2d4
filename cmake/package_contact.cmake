# The Debian package's maintainer, NAME <EMAIL>: the packager's own as the Debian tools
# take it (DEBFULLNAME and DEBEMAIL, or a DEBEMAIL of the form "NAME <EMAIL>"), else the
# project's. A half-given packager (a name without an address, an address without a name)
# falls back to the project, with a note saying why.
#   brimlow_package_contact(VARIABLE DEFAULT DEBFULLNAME DEBEMAIL)
function(brimlow_package_contact variable default full_name email)
  set(name "${full_name}")
  set(address "${email}")
  if(address MATCHES "^(.*[^ ]) *<([^<>]*)>$")
    set(address "${CMAKE_MATCH_2}")
    if(name STREQUAL "")
      set(name "${CMAKE_MATCH_1}")
    endif()
  endif()
  if(name STREQUAL "" AND address STREQUAL "")
    set(contact "${default}")
  elseif(name STREQUAL "" OR address STREQUAL "")
    message(STATUS "Debian package: DEBFULLNAME and DEBEMAIL give no NAME <EMAIL> "
                   "(\"${full_name}\", \"${email}\"): the maintainer is ${default}")
    set(contact "${default}")
  else()
    set(contact "${name} <${address}>")
  endif()
  if(NOT contact MATCHES "^[^<>@]*[^ <>@] <[^ <>@]+@[^ <>@]+>$")
    message(FATAL_ERROR "The Debian package's maintainer \"${contact}\" is not NAME <EMAIL> "
                        "(from DEBFULLNAME and DEBEMAIL, or BRIMLOW_PACKAGE_CONTACT)")
  endif()
  set(${variable} "${contact}" PARENT_SCOPE)
endfunction()
