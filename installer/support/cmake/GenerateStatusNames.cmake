# Generates the Windows error and NTSTATUS name tables from the MinGW-w64 headers.
#   cmake -DWINERROR_H=... -DNTSTATUS_H=... -DOUTPUT=... -P GenerateStatusNames.cmake
# Each table keeps one name per value (the first one in header order), sorted by value, so the
# lookup is a binary search over constant data.
cmake_minimum_required(VERSION 3.25)

# Appends "<8 hex digits>|<name>" for every definition of the header whose name has one of the
# prefixes and whose value is a constant: the literal inside one of the header's casts or
# wrappers (wrapper_regex), or a bare literal when bare literals are allowed.
function(collect_definitions header prefixes wrapper_regex allow_bare out_var)
  string(JOIN "|" prefix_alternatives ${prefixes})
  file(STRINGS "${header}" lines REGEX "^#define (${prefix_alternatives})[A-Za-z0-9_]* ")
  set(entries "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^#define ([A-Za-z0-9_]+) +([^ ]+)$")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(value_text "${CMAKE_MATCH_2}")
    if(value_text MATCHES "^${wrapper_regex}(0x[0-9A-Fa-f]+|[0-9]+)L?\\)+$")
      set(literal "${CMAKE_MATCH_2}")
    elseif(allow_bare AND value_text MATCHES "^(0x[0-9A-Fa-f]+|[0-9]+)L?$")
      set(literal "${CMAKE_MATCH_1}")
    else()
      continue()  # aliases of other names, severity fields and other non-constant forms
    endif()
    math(EXPR value "${literal}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${value}" 2 -1 digits)
    string(TOUPPER "${digits}" digits)
    string(LENGTH "${digits}" length)
    if(length GREATER 8)
      message(FATAL_ERROR "${name}: value ${literal} does not fit 32 bits")
    endif()
    math(EXPR pad "8 - ${length}")
    string(REPEAT "0" ${pad} zeros)
    set(key "${zeros}${digits}")
    if(DEFINED seen_${key})
      continue()  # one name per value: the first in header order wins
    endif()
    set(seen_${key} 1)
    list(APPEND entries "${key}|${name}")
  endforeach()
  list(SORT entries)
  set(${out_var} "${entries}" PARENT_SCOPE)
endfunction()

function(table_source entries array_name out_var)
  list(LENGTH entries count)
  set(text "const BWStatusNameEntry ${array_name}[] = {\n")
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 key)
    list(GET parts 1 name)
    string(APPEND text "  {0x${key}u, \"${name}\"},\n")
  endforeach()
  string(APPEND text "};\nconst std::size_t ${array_name}Count = ${count};\n\n")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

foreach(var WINERROR_H NTSTATUS_H OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is required")
  endif()
endforeach()

collect_definitions("${WINERROR_H}" "ERROR_;E_;CO_;SPAPI_;SEC_;CRYPT_;NTE_;CERT_;RO_"
  "(__MSABI_LONG\\(|_HRESULT_TYPEDEF_\\(|\\(\\(HRESULT\\))" TRUE win32_entries)
collect_definitions("${NTSTATUS_H}" "STATUS_;RPC_;DBG_;EPT_"
  "(\\(\\(NTSTATUS\\))" FALSE ntstatus_entries)
# STATUS_SUCCESS stays out: 0 is shown as ERROR_SUCCESS.
list(FILTER ntstatus_entries EXCLUDE REGEX "^00000000[|]")

table_source("${win32_entries}" "kBWWin32ErrorNames" win32_text)
table_source("${ntstatus_entries}" "kBWNtStatusNames" ntstatus_text)

set(content "// Generated from winerror.h and ntstatus.h of MinGW-w64; do not edit.\n")
string(APPEND content "#include \"installer/support/BWStatusNameEntry.h\"\n\nnamespace brenwick {\n\n")
string(APPEND content "${win32_text}${ntstatus_text}}  // namespace brenwick\n")
file(WRITE "${OUTPUT}.tmp" "${content}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
