# ApiDocs.EveryPublicNameDocumented: runs Doxygen over the public headers with
# the reference's own settings (DOXYFILE, configured from docs/Doxyfile.in) and
# warnings for undocumented names, and fails listing every name it reports:
# classes and structs, their public and protected members (functions,
# properties, events, fields, enums, typedefs), and the free functions,
# variables, constants, types and enums of a header. Private members are not
# part of the reference; an override of a documented virtual function takes
# that function's comment. Doxygen says nothing of the names of a header that
# has no file comment (it leaves them out of the reference), so every header
# must carry one ("/// @file"). Comments Doxygen cannot read (a bad command, a
# reference that resolves nowhere) fail as well.
#
#   cmake -DDOXYGEN=exe -DDOXYFILE=file -DWORK=dir -DSOURCE_DIR=dir -P apidocs_check.cmake

foreach(var DOXYGEN DOXYFILE WORK SOURCE_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "apidocs_check.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(log "${WORK}/warnings.log")
file(WRITE "${WORK}/Doxyfile" "@INCLUDE = \"${DOXYFILE}\"
OUTPUT_DIRECTORY = \"${WORK}\"
GENERATE_HTML = NO
SEARCHENGINE = NO
EXTRACT_ALL = NO
EXTRACT_PRIVATE = NO
WARN_IF_UNDOCUMENTED = YES
WARN_IF_DOC_ERROR = YES
WARN_FORMAT = \"$file:$line: $text\"
WARN_LOGFILE = \"${log}\"
")
execute_process(COMMAND "${DOXYGEN}" "${WORK}/Doxyfile"
  WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${rc}):\n${out}${err}")
endif()

# The headers of the reference: the INPUT of the Doxyfile less its EXCLUDE.
file(READ "${DOXYFILE}" doxyfile)
function(doxy_list name result)
  string(REGEX MATCH "\n${name}[ ]*=([^\n]*\\\\\n)*[^\n]*" block "${doxyfile}")
  string(REGEX MATCHALL "\"[^\"]+\"" items "${block}")
  string(REPLACE "\"" "" items "${items}")
  set(${result} "${items}" PARENT_SCOPE)
endfunction()
doxy_list(INPUT inputs)
doxy_list(EXCLUDE excluded)
set(headers "")
foreach(item IN LISTS inputs)
  if(IS_DIRECTORY "${item}")
    file(GLOB found "${item}/*.h")
    list(APPEND headers ${found})
  elseif(item MATCHES "\\.h$")
    list(APPEND headers "${item}")
  endif()
endforeach()
if(excluded)
  list(REMOVE_ITEM headers ${excluded})
endif()
list(SORT headers)
if(NOT headers)
  message(FATAL_ERROR "no headers found in the INPUT of ${DOXYFILE}")
endif()

set(missing_file "")
foreach(header IN LISTS headers)
  file(STRINGS "${header}" file_comment REGEX "^[ \t]*(///|//!|/\\*\\*|/\\*!|\\*)[ \t]*[@\\\\]file([ \t]|$)")
  if(NOT file_comment)
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${header}")
    list(APPEND missing_file "${rel}")
  endif()
endforeach()

# Warnings of the headers only (the guides' pages are not checked here).
set(undocumented "")
set(comment_errors "")
file(STRINGS "${log}" lines)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([^:]+\\.h):([0-9]+): warning: (.*)$")
    continue()
  endif()
  set(path "${CMAKE_MATCH_1}")
  set(lineno "${CMAKE_MATCH_2}")
  set(text "${CMAKE_MATCH_3}")
  file(RELATIVE_PATH rel "${SOURCE_DIR}" "${path}")
  if(text MATCHES "^Compound (.*) is not documented\\.$")
    list(APPEND undocumented "${rel}:${lineno}: ${CMAKE_MATCH_1}")
  elseif(text MATCHES "^Member (.*) of (class|struct|union|namespace|file) (.*) is not documented\\.$")
    set(member "${CMAKE_MATCH_1}")
    set(kind "${CMAKE_MATCH_2}")
    set(scope "${CMAKE_MATCH_3}")
    if(kind STREQUAL "file")
      list(APPEND undocumented "${rel}:${lineno}: ${member}")
    else()
      list(APPEND undocumented "${rel}:${lineno}: ${scope}::${member}")
    endif()
  else()
    list(APPEND comment_errors "${rel}:${lineno}: ${text}")
  endif()
endforeach()
list(REMOVE_DUPLICATES undocumented)
list(SORT undocumented COMPARE NATURAL)
list(REMOVE_DUPLICATES comment_errors)
list(SORT comment_errors COMPARE NATURAL)

# A count per folder, for the summary.
set(folders "")
foreach(entry IN LISTS undocumented)
  string(REGEX REPLACE "^([^/:]*/)?[^/:]*:.*$" "\\1" folder "${entry}")
  if(folder STREQUAL "")
    set(folder "./")
  endif()
  string(MAKE_C_IDENTIFIER "${folder}" key)
  if(NOT DEFINED count_${key})
    set(count_${key} 0)
    list(APPEND folders "${folder}")
  endif()
  math(EXPR count_${key} "${count_${key}} + 1")
endforeach()
set(summary "")
foreach(folder IN LISTS folders)
  string(MAKE_C_IDENTIFIER "${folder}" key)
  list(APPEND summary "${folder} ${count_${key}}")
endforeach()
list(JOIN summary ", " summary)

list(LENGTH headers n_headers)
list(LENGTH undocumented n_undocumented)
list(LENGTH missing_file n_missing_file)
list(LENGTH comment_errors n_comment_errors)
set(report "")
if(n_missing_file GREATER 0)
  list(JOIN missing_file "\n  " text)
  string(APPEND report "${n_missing_file} header(s) without a file comment (/// @file), whose free "
                       "functions, types and constants the reference leaves out:\n  ${text}\n")
endif()
if(n_undocumented GREATER 0)
  list(JOIN undocumented "\n  " text)
  string(APPEND report "${n_undocumented} undocumented name(s) (by folder: ${summary}):\n  ${text}\n")
endif()
if(n_comment_errors GREATER 0)
  list(JOIN comment_errors "\n  " text)
  string(APPEND report "${n_comment_errors} comment(s) Doxygen cannot read:\n  ${text}\n")
endif()
if(NOT report STREQUAL "")
  message(FATAL_ERROR "${report}")
endif()
message(STATUS "${n_headers} headers: every public name is documented")
