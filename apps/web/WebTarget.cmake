# The web build (Emscripten): panmire.js + panmire.wasm + panmire.data and our page.
add_executable(panmire_web ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${CMAKE_CURRENT_LIST_DIR}/WebAdNetwork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebStore.cpp)
set_target_properties(panmire_web PROPERTIES OUTPUT_NAME panmire SUFFIX ".js")
target_link_libraries(panmire_web PRIVATE panmire_runner)
file(GLOB_RECURSE PANMIRE_ASSET_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
add_dependencies(panmire_web panmire_font)
set_property(TARGET panmire_web APPEND PROPERTY LINK_DEPENDS ${PANMIRE_ASSET_FILES} ${PANMIRE_FONT_ATLAS})
target_link_options(panmire_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sFETCH=1
  -sEXPORTED_FUNCTIONS=_main,_panmire_start,_panmire_dump,_panmire_ad_event,_panmire_clipboard_answer,_panmire_recording,_panmire_store_event,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,FS,ccall
  -lopenal -lidbfs.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PANMIRE_FONT_ATLAS}@/assets/fonts/Panmire.font")
# The page, service worker, manifest and icons are stamped with the build's
# version (web/stamp.mjs) whenever the code, the data or one of them changes.
set(PANMIRE_WEB_SOURCES index.html sw.js manifest.webmanifest icon-192.png icon-512.png)
list(TRANSFORM PANMIRE_WEB_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/web/ OUTPUT_VARIABLE PANMIRE_WEB_INPUTS)
find_program(PANMIRE_NODE node REQUIRED)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/index.html ${CMAKE_CURRENT_BINARY_DIR}/sw.js
    ${CMAKE_CURRENT_BINARY_DIR}/sizes.json
  COMMAND ${PANMIRE_NODE} ${PROJECT_SOURCE_DIR}/web/stamp.mjs ${PROJECT_SOURCE_DIR}/web ${CMAKE_CURRENT_BINARY_DIR}
  DEPENDS panmire_web $<TARGET_FILE:panmire_web> ${PROJECT_SOURCE_DIR}/web/stamp.mjs ${PANMIRE_WEB_INPUTS}
  COMMENT "Stamping the web page and its offline worker with the build's version"
  VERBATIM)
add_custom_target(panmire_web_page ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/index.html)
