# The game in a web page: the darts program built as a module the page
# starts on the first tap, with the scenes and fonts packed beside it, into
# build-web/site/ (index.html, darts.js, darts.wasm, darts.data, the page's
# scripts). Included from src/app for the web preset.

set(DARTS_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(web_dir "${CMAKE_SOURCE_DIR}/web")

# Fonts by file: DejaVu Sans whole, WenQuanYi Micro Hei cut to the characters
# of the term table (5 MB of Chinese font down to the few the game shows).
find_program(DARTS_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)  # Debian's, with python3-fonttools
set(fonts_dir "${CMAKE_BINARY_DIR}/fonts")
set(cjk_font "${fonts_dir}/WenQuanYiMicroHei-game.ttf")
set(terms "${CMAKE_SOURCE_DIR}/scenes/Localization/Terms.csv")
add_custom_command(
  OUTPUT "${cjk_font}" "${fonts_dir}/DejaVuSans.ttf"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${fonts_dir}"
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "${fonts_dir}/DejaVuSans.ttf"
  COMMAND ${DARTS_PYTHON} -m fontTools.subset /usr/share/fonts/truetype/wqy/wqy-microhei.ttc --font-number=0
          "--text-file=${terms}" "--unicodes=U+0020-007E,U+3000-303F,U+FF01-FF5E"
          "--output-file=${cjk_font}" --layout-features=* --notdef-outline
  DEPENDS "${terms}"
  COMMENT "Cutting the Chinese font to the term table's characters")
add_custom_target(darts_web_fonts DEPENDS "${cjk_font}")

target_sources(darts PRIVATE WebExports.cpp)
add_dependencies(darts darts_web_fonts)
set_target_properties(darts PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${DARTS_SITE_DIR}")
# Repack when a scene or font changes.
file(GLOB_RECURSE scene_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/scenes/*")
set_property(TARGET darts APPEND PROPERTY LINK_DEPENDS ${scene_files} "${cjk_font}")
target_link_options(darts PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createDartsGame   # the pose package also uses the name Module
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_darts_pause,_darts_pose_landmarks,_darts_camera_picture,_darts_camera_stopped"
  "-sEXPORTED_RUNTIME_METHODS=callMain,HEAPF32,HEAPU8"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/scenes"
  "SHELL:--preload-file ${fonts_dir}@/fonts")
# The page's files beside the program, copied on every build when changed.
set(page_files "${web_dir}/index.html" "${web_dir}/page.js" "${web_dir}/pose-worker.js")
add_custom_target(darts_web_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory "${DARTS_SITE_DIR}"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} "${DARTS_SITE_DIR}/"
  COMMENT "The page's files into ${DARTS_SITE_DIR}")
