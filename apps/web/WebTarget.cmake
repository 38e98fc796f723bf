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
  -sEXPORTED_FUNCTIONS=_main,_panmire_start,_panmire_dump,_panmire_ad_event,_panmire_store_event
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,FS,ccall
  -lopenal -lidbfs.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PANMIRE_FONT_ATLAS}@/assets/fonts/DejaVuSans.font")
# The page is copied whenever it changes, not only when the code relinks.
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html
  DEPENDS ${PROJECT_SOURCE_DIR}/web/index.html
  VERBATIM)
add_custom_target(panmire_web_page ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/index.html)
