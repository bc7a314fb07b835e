# The browser build: the game as a page, and the same program for Node (valdrin_node.js) to run
# sim and headless from a shell. The page's files go to page/ (web/pack.py): only that folder is
# served or hosted.

set(VALDRIN_WEB_COMMON
  -sALLOW_MEMORY_GROWTH=1
  # SDL's audio in the browser calls these; they are not included on their own (the names start
  # with $, hence a file).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
  # The host's questions to its page (app/host.cpp); in Node they answer "nothing".
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library_page.js")

# The page's fonts keep only the letters the game can show (Latin, punctuation, arrows, shapes,
# and whatever else its data and sources write): an eighth of the full fonts' bytes.
find_program(VALDRIN_PYFTSUBSET pyftsubset REQUIRED)
set(VALDRIN_WEB_FONTS "${CMAKE_BINARY_DIR}/fonts")
file(GLOB_RECURSE VALDRIN_TEXT_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/data/*.json"
  "${CMAKE_SOURCE_DIR}/engine/*.[ch]pp" "${CMAKE_SOURCE_DIR}/game/*.[ch]pp" "${CMAKE_SOURCE_DIR}/app/*.[ch]pp")
add_custom_command(OUTPUT "${VALDRIN_WEB_FONTS}/DejaVuSans.ttf" "${VALDRIN_WEB_FONTS}/DejaVuSans-Bold.ttf"
  COMMAND python3 "${CMAKE_SOURCE_DIR}/web/subset_fonts.py" --pyftsubset "${VALDRIN_PYFTSUBSET}"
    --out "${VALDRIN_WEB_FONTS}" --text "${CMAKE_SOURCE_DIR}/assets/data" "${CMAKE_SOURCE_DIR}/engine"
    "${CMAKE_SOURCE_DIR}/game" "${CMAKE_SOURCE_DIR}/app" -- "${VALDRIN_FONT}" "${VALDRIN_FONT_BOLD}"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/subset_fonts.py" ${VALDRIN_TEXT_SOURCES}
  COMMENT "Fonts of the page")
add_custom_target(valdrin_web_fonts DEPENDS "${VALDRIN_WEB_FONTS}/DejaVuSans.ttf")

# index.js, index.wasm and index.data; web/pack.py makes the page of them.
set_target_properties(valdrin PROPERTIES OUTPUT_NAME index SUFFIX .js)
add_dependencies(valdrin valdrin_web_fonts)
target_link_options(valdrin PRIVATE ${VALDRIN_WEB_COMMON}
  -sENVIRONMENT=web -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,callMain]
  # The page's side of the host: its options, storage, back button and notches.
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/data@/data"
  "SHELL:--preload-file ${VALDRIN_WEB_FONTS}/DejaVuSans.ttf@${VALDRIN_FONT_AT}"
  "SHELL:--preload-file ${VALDRIN_WEB_FONTS}/DejaVuSans-Bold.ttf@${VALDRIN_FONT_BOLD_AT}")
file(GLOB VALDRIN_DATA_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/data/*")
set_property(TARGET valdrin APPEND PROPERTY LINK_DEPENDS ${VALDRIN_DATA_FILES}
  "${CMAKE_SOURCE_DIR}/web/page.js" "${CMAKE_SOURCE_DIR}/web/library_page.js"
  "${VALDRIN_WEB_FONTS}/DejaVuSans.ttf" "${VALDRIN_WEB_FONTS}/DejaVuSans-Bold.ttf")

# The icons are drawn by the native game (`valdrin icon`), which scripts/web builds first.
set(VALDRIN_NATIVE "" CACHE FILEPATH "The native valdrin that draws the page's icons")
if(NOT EXISTS "${VALDRIN_NATIVE}")
  message(FATAL_ERROR "VALDRIN_NATIVE must name the native build's valdrin (scripts/web sets it)")
endif()
set(VALDRIN_PAGE_SOURCES web/shell.html web/loader.js web/sw.js web/manifest.webmanifest web/pack.py)
list(TRANSFORM VALDRIN_PAGE_SOURCES PREPEND "${CMAKE_SOURCE_DIR}/")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/page/index.html"
  COMMAND python3 "${CMAKE_SOURCE_DIR}/web/pack.py" --web "${CMAKE_SOURCE_DIR}/web" --built "${CMAKE_BINARY_DIR}"
    --native "${VALDRIN_NATIVE}" --out "${CMAKE_BINARY_DIR}/page"
  DEPENDS valdrin ${VALDRIN_PAGE_SOURCES} "${VALDRIN_NATIVE}"
  COMMENT "The page: hashed names, compressed copies, icons, manifest and service worker")
add_custom_target(valdrin_page ALL DEPENDS "${CMAKE_BINARY_DIR}/page/index.html")

# The host's files as they are; `--data` points it at assets/data.
add_executable(valdrin_node app/main.cpp app/heap_count.cpp)
valdrin_include_roots(valdrin_node app)
target_link_libraries(valdrin_node PRIVATE valdrin_app)
target_link_options(valdrin_node PRIVATE ${VALDRIN_WEB_COMMON} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
