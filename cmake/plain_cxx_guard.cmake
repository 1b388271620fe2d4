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
