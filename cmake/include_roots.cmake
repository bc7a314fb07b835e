# Every target sees only the top-level folders it may include from, through a folder of
# symbolic links under the build tree. An engine file that includes "game/..." therefore
# fails to compile instead of quietly tying the engine to the game.
function(valdrin_include_roots target)
  set(root "${CMAKE_BINARY_DIR}/include_roots/${target}")
  file(MAKE_DIRECTORY "${root}")
  foreach(dir ${ARGN})
    if(NOT EXISTS "${root}/${dir}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${dir}" "${root}/${dir}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE "${root}")
endfunction()
