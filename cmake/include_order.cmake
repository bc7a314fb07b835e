# The order of the folders inside game/, checked as a test (ctest -R include_order):
#   cmake -DROOT=<repository> -P cmake/include_order.cmake
# A folder includes from itself, from the folders below it and from engine/; any other include
# of game/ fails, unless it is one of the exceptions below. An exception nothing uses any more
# fails too, so the list stays the truth.

# Bottom first.
set(ORDER foundation progression combat level enemies intrinsics feedback services screens content)

# Each exception: the including file, the folder it reaches up to, and why.
set(EXCEPTIONS
)

list(LENGTH EXCEPTIONS exceptionFields)
set(exceptionKeys "")
if(exceptionFields GREATER 0)
  math(EXPR last "${exceptionFields} - 1")
  foreach(i RANGE 0 ${last} 3)
    list(GET EXCEPTIONS ${i} file)
    math(EXPR j "${i} + 1")
    list(GET EXCEPTIONS ${j} folder)
    list(APPEND exceptionKeys "${file}>${folder}")
  endforeach()
endif()
set(usedKeys "")

set(failures 0)
file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/game/*.cpp" "${ROOT}/game/*.hpp")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^game/([a-z_]+)/" _ "${source}")
  set(from "${CMAKE_MATCH_1}")
  list(FIND ORDER "${from}" fromRank)
  if(fromRank LESS 0)
    message("${source}: game/${from}/ has no place in the order")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"game/([a-z_]+)/[^\"]*\"" included "${line}")
    set(to "${CMAKE_MATCH_1}")
    list(FIND ORDER "${to}" toRank)
    if(toRank LESS_EQUAL fromRank AND toRank GREATER_EQUAL 0)
      continue()
    endif()
    list(FIND exceptionKeys "${source}>${to}" known)
    if(known GREATER_EQUAL 0)
      list(APPEND usedKeys "${source}>${to}")
      continue()
    endif()
    message("${source}: includes ${included}, above game/${from}/")
    math(EXPR failures "${failures} + 1")
  endforeach()
endforeach()

foreach(key IN LISTS exceptionKeys)
  list(FIND usedKeys "${key}" used)
  if(used LESS 0)
    message("exception ${key} is no longer used: take it off the list")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) against the order of game/ (${ORDER}, bottom first)")
endif()
