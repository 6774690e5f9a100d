# The folder rule of the bottom layers: platform/ lies below everything and
# includes headers of its own folder only; model/ and texts/ lie below every
# subsystem and include headers of their own folder, of platform/ and of
# texts/ only. An include of any other folder of src/, or one that climbs out
# of src/'s folders with "..", is reported with its file and stops the build.
#
#   cmake -DSOURCE_ROOT=<src> -DFILES=<files> -DSTAMP=<file> -P FolderRule.cmake
#
# FILES lists the files to check (absolute paths); STAMP is written when all
# of them keep the rule.
cmake_minimum_required(VERSION 3.25)

file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE_ROOT}" "${SOURCE_ROOT}/*")
set(folders)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE_ROOT}/${entry}")
    list(APPEND folders "${entry}")
  endif()
endforeach()

set(broken)
foreach(path IN LISTS FILES)
  file(RELATIVE_PATH relative "${SOURCE_ROOT}" "${path}")
  string(REGEX REPLACE "/.*" "" own "${relative}")
  if(own STREQUAL "platform")
    set(allowed platform)
  else()
    set(allowed "${own}" platform texts)
  endif()
  file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    set(folder "")
    if(header MATCHES "^([^/]+)/")
      set(folder "${CMAKE_MATCH_1}")
    endif()
    if(header MATCHES "(^|/)\\.\\./"
       OR (folder IN_LIST folders AND NOT folder IN_LIST allowed))
      list(APPEND broken "  ${relative}: ${header}")
    endif()
  endforeach()
endforeach()

if(broken)
  list(JOIN broken "\n" report)
  message(FATAL_ERROR "platform/ includes only its own folder, model/ and texts/ only their own folder, "
                      "platform/ and texts/; these include a folder above them:\n${report}")
endif()
file(TOUCH "${STAMP}")
