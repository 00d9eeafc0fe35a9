# Writes the Debian symbols file of the shared library: every symbol it
# exports, each present since this first version.
#   cmake -DLIBRARY=<libkelvor.so> -DOUTPUT=<symbols> -DVERSION=<package version> -P DebianSymbols.cmake
execute_process(COMMAND nm --dynamic --defined-only --format=posix ${LIBRARY}
                OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" lines "${listing}")
set(symbols)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+) ")
    list(APPEND symbols "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT symbols)
set(text "libkelvor.so.1 libkelvor1 #MINVER#\n* Build-Depends-Package: libkelvor-dev\n")
foreach(symbol IN LISTS symbols)
  string(APPEND text " ${symbol}@Base ${VERSION}\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
