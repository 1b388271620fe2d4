# Warnings in every build, as errors where BRIMLOW_WERROR asks for it (CI does: .ci/run),
# and the programs hardened as Debian hardens its own.

add_compile_options(-Wall -Wextra -Wpedantic)
# Off by default: a newer compiler's new warning must not stop a newcomer's build.
option(BRIMLOW_WERROR "Treat compiler warnings as errors" OFF)
if(BRIMLOW_WERROR)
  add_compile_options(-Werror)
endif()

# The sanitizers and libFuzzer bring their own checks and do not mix with fortified calls.
option(BRIMLOW_HARDEN
       "Fortified calls, stack protector, full RELRO and position-independent programs" ON)
if(BRIMLOW_HARDEN AND NOT BRIMLOW_SANITIZE AND NOT BRIMLOW_FUZZ)
  # _FORTIFY_SOURCE does nothing without optimisation; some compilers define it already.
  set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  add_compile_options($<${optimised}:-U_FORTIFY_SOURCE> $<${optimised}:-D_FORTIFY_SOURCE=2>
                      -fstack-protector-strong)
  add_link_options(-Wl,-z,relro,-z,now)
  include(CheckPIESupported)
  check_pie_supported(OUTPUT_VARIABLE pie_problem LANGUAGES CXX)
  if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(FATAL_ERROR "The compiler cannot link position-independent programs: ${pie_problem}")
  endif()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # That compiles the static libraries as -fPIC, as if a shared library might replace their
  # functions at load time, which stops their inlining: reading an inbox of 2 million values
  # took a tenth longer. Every library ends up inside a program, where nothing replaces them.
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-fno-semantic-interposition have_no_semantic_interposition)
  if(have_no_semantic_interposition)
    add_compile_options(-fno-semantic-interposition)
  endif()
endif()
