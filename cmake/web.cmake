# What the WebAssembly build needs beyond the native one.

# The programs report failures by exception; emscripten only catches them when asked.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The page is downloaded whole, so its size counts most: every object as LLVM bitcode at
# -Oz, optimised once more across the libraries at the link (LTO), where wasm-opt runs at
# -Oz too. A target's own options (target_compile_options) come after these and win for
# its objects: with -O3 its functions keep their leaning to speed through the link's LTO;
# with -fno-lto as well they are compiled at that level alone. wasm-opt sees the whole.
add_compile_options($<$<CONFIG:MinSizeRel>:-Oz> -flto)
add_link_options($<$<CONFIG:MinSizeRel>:-Oz> -flto)

# The emscripten toolchain looks for packages in its own sysroot only. The header-only
# packages come from the host's Debian packages instead, each header folder linked alone
# into the build tree: the host's whole /usr/include would shadow the sysroot's C library.
set(BRIMLOW_HOST_HEADER_PACKAGES)
function(brimlow_host_headers package debian_package header_folder header target)
  find_path(${package}_HEADERS ${header_folder}/${header} PATHS /usr/include NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${package}_HEADERS)
    message(FATAL_ERROR "${header_folder}/${header} was not found: install the Debian package "
                        "${debian_package} (scripts/install-dependencies does).")
  endif()
  set(folder ${CMAKE_BINARY_DIR}/host_headers/${package})
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${${package}_HEADERS}/${header_folder} ${folder}/${header_folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${folder})
  set(${package}_FOUND TRUE PARENT_SCOPE)
  set(BRIMLOW_HOST_HEADER_PACKAGES ${BRIMLOW_HOST_HEADER_PACKAGES} ${package} PARENT_SCOPE)
endfunction()
brimlow_host_headers(CLI11 libcli11-dev CLI CLI.hpp CLI11::CLI11)
brimlow_host_headers(nlohmann_json nlohmann-json3-dev nlohmann json.hpp
                     nlohmann_json::nlohmann_json)
