# The machine, the file parsing and the assembler must build without Qt: they are
# driven by tests, benchmarks, fuzzers and console programs that have no window.
# Qt's include directories only reach targets that link Qt, so a stray Qt include
# already fails to compile; this check names the offending file at configure time.
function(brimlow_forbid_qt_includes dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.h" "${dir}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
    if(hits)
      message(FATAL_ERROR "${source} includes Qt, which this module must not use: ${hits}")
    endif()
  endforeach()
endfunction()

# A library that the WebAssembly module links must stay free of what only a command line
# needs (CLI11 and the options built on it): those would be linked in for nothing.
function(brimlow_forbid_links target)
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(forbidden IN LISTS ARGN)
    if(forbidden IN_LIST links)
      message(FATAL_ERROR "${target} must not link ${forbidden}: the WebAssembly module "
                          "builds it without CLI11")
    endif()
  endforeach()
endfunction()
