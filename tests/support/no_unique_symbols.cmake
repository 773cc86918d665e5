# Fails when a library defines unique global symbols (STB_GNU_UNIQUE): the
# Linux loader never unloads a library once one of them is bound, so a host
# that unloads the plugin and loads it again would get the old copy back,
# with all its state.
#
#   cmake -DREADELF=readelf -DLIBRARY=path -P no_unique_symbols.cmake
execute_process(COMMAND ${READELF} --dyn-syms --wide ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} cannot read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]* UNIQUE [^\n]*" unique "${symbols}")
if(unique)
  list(JOIN unique "\n" lines)
  message(FATAL_ERROR "${LIBRARY} has unique global symbols:\n${lines}")
endif()
