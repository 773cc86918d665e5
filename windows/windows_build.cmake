# The parts of the 32-bit Windows build that have no Linux counterpart.
# Included from the top-level CMakeLists.txt when building with
# cmake/mingw-i686.cmake.

# Floating point in SSE2 registers, as the server's compiler does it: every
# float and double operation is rounded to its type, as on Linux. The x87
# default keeps intermediate results in 80 bits (and in whatever precision the
# host process has set), so 150 x 0.96f would floor to 143 instead of 144.
# Given before any target, it covers the plugin, the simulator, the tests and
# GoogleTest alike; functions that need a 16-byte stack realign it themselves,
# since 32-bit Windows callers keep only 4 bytes of alignment.
add_compile_options(-msse2 -mfpmath=sse)

# Every program and the libraries it loads at start (the C++ runtime, the
# simulator's stand-in game modules) in one folder: Windows looks for a
# program's libraries in the program's folder first.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
file(MAKE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

# Absolute paths compiled into the programs are seen through Wine's drive Z:,
# which is the root of the build machine's file system.
function(vexa_native_path out path)
  if(IS_ABSOLUTE "${path}" AND NOT path MATCHES "^[A-Za-z]:")
    set(path "Z:${path}")
  endif()
  set(${out} ${path} PARENT_SCOPE)
endfunction()

# The database connector: our declarations of the part of its interface the
# store uses, and a driver that refuses every connection (connector/).
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/connector ${CMAKE_BINARY_DIR}/connector)
set(MYSQLCPPCONN_LIBRARY vexa_connector)
set(MYSQLCPPCONN_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/connector/include)

# Benchmarks and fuzz targets are Linux tools (Google Benchmark, libFuzzer).
set(VEXA_BENCHMARKS OFF)
set(VEXA_FUZZ OFF)
set(VEXA_SANITIZE OFF)

# GoogleTest, built from the sources of Debian's googletest package.
set(VEXA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
# Its own sources' warnings are not ours to fix.
set(CMAKE_COMPILE_WARNING_AS_ERROR OFF)
add_subdirectory(${VEXA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
set(CMAKE_COMPILE_WARNING_AS_ERROR ${VEXA_WERROR})

# The C++ runtime is shared by the programs and the plugins they load, as one
# runtime serves the host and its plugins on the server.
foreach(runtime libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
    find_file(runtime_path_${runtime} ${runtime} PATHS /usr/${VEXA_MINGW_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
    set(runtime_path ${runtime_path_${runtime}})
  endif()
  file(COPY ${runtime_path} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endforeach()

# The simulator's game modules: server.dll and common.dll as real modules,
# loaded at their usual addresses, whose memory holds the images the game's
# code bytes are kept and patched in (sim/game/modules.cpp).
find_program(VEXA_PE_AS ${VEXA_MINGW_PREFIX}-as REQUIRED)
find_program(VEXA_PE_LD ${VEXA_MINGW_PREFIX}-ld REQUIRED)
set(stand_in_modules)
foreach(module server:0x06CE0000 common:0x06260000)
  string(REPLACE ":" ";" module ${module})
  list(GET module 0 name)
  list(GET module 1 base)
  set(output ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.dll)
  set(object ${CMAKE_BINARY_DIR}/stand_in_modules/${name}.o)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/stand_in_modules
    COMMAND ${VEXA_PE_AS} ${CMAKE_CURRENT_LIST_DIR}/stand_in_module.s -o ${object}
    COMMAND ${VEXA_PE_LD} --dll -e 0 --image-base ${base} -T ${CMAKE_CURRENT_LIST_DIR}/stand_in_module.ld
            -o ${output} ${object}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/stand_in_module.s ${CMAKE_CURRENT_LIST_DIR}/stand_in_module.ld
    COMMENT "Building the stand-in module ${name}.dll"
    VERBATIM)
  list(APPEND stand_in_modules ${output})
endforeach()
add_custom_target(vexa_stand_in_modules ALL DEPENDS ${stand_in_modules})

# An executable that plugins import the platform from: it exports all its
# symbols and has an import library that the plugins link against.
function(vexa_export_to_plugins target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_link_options(${target} PRIVATE -Wl,--export-all-symbols)
  add_dependencies(${target} vexa_stand_in_modules)
endfunction()
