# The browser build: the game as a page (index.html, .js, .wasm and a preloaded data package),
# and the same program for Node (valdrin_node.js) to run sim and headless from a shell.

set(VALDRIN_WEB_COMMON
  -sALLOW_MEMORY_GROWTH=1
  # SDL's audio in the browser calls these; they are not included on their own (the names start
  # with $, hence a file).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
  # The host's questions to its page (app/host.cpp); in Node they answer "nothing".
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library_page.js")

set_target_properties(valdrin PROPERTIES OUTPUT_NAME index SUFFIX .html)
target_link_options(valdrin PRIVATE ${VALDRIN_WEB_COMMON}
  -sENVIRONMENT=web -sMINIFY_HTML=0 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,callMain]
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  # The page's side of the host: its options, storage, back button and notches.
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/data@/data"
  "SHELL:--preload-file ${VALDRIN_FONT}@${VALDRIN_FONT_AT}"
  "SHELL:--preload-file ${VALDRIN_FONT_BOLD}@${VALDRIN_FONT_BOLD_AT}")
set_property(TARGET valdrin APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/shell.html"
  "${CMAKE_SOURCE_DIR}/web/page.js" "${CMAKE_SOURCE_DIR}/web/library_page.js")

# The host's files as they are; `--data` points it at assets/data.
add_executable(valdrin_node app/main.cpp)
valdrin_include_roots(valdrin_node app)
target_link_libraries(valdrin_node PRIVATE valdrin_app)
target_link_options(valdrin_node PRIVATE ${VALDRIN_WEB_COMMON} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
