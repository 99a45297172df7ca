# The fonts of the install tree (Shared/Artwork/Fonts): the text faces copied from Debian's
# packages, and our two glyph fonts compiled from the artwork in glyphs/ with fontTools.
# Included by resources/CMakeLists.txt and by the tests that need the fonts: the folder is known
# to every includer, the rules are defined once.
set(STERVANE_FONTS_DIR ${STERVANE_DIST_SHARED}/Artwork/Fonts)
include_guard(GLOBAL)
set(STERVANE_GLYPHS_SOURCE ${CMAKE_CURRENT_LIST_DIR}/glyphs)

# Debian's own python3 carries python3-fonttools; a python3 earlier on the PATH may not.
find_program(STERVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
execute_process(COMMAND ${STERVANE_SYSTEM_PYTHON} -c "import fontTools.fontBuilder"
  RESULT_VARIABLE STERVANE_FONTTOOLS_MISSING OUTPUT_QUIET ERROR_QUIET)
if(STERVANE_FONTTOOLS_MISSING)
  message(FATAL_ERROR "${STERVANE_SYSTEM_PYTHON} cannot import fontTools: install python3-fonttools")
endif()

set(STERVANE_SHIPPED_FONTS
  /usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf
  /usr/share/fonts/truetype/open-sans/OpenSans-CondLight.ttf
  /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf)

set(STERVANE_FONT_FILES)
foreach(font ${STERVANE_SHIPPED_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: install fonts-open-sans and fonts-liberation")
  endif()
  get_filename_component(name ${font} NAME)
  add_custom_command(OUTPUT ${STERVANE_FONTS_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${STERVANE_FONTS_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font} ${STERVANE_FONTS_DIR}/${name}
    DEPENDS ${font}
    COMMENT "Shipping ${name}")
  list(APPEND STERVANE_FONT_FILES ${STERVANE_FONTS_DIR}/${name})
endforeach()

foreach(pair "zrglyphs;ZRGlyphsEx" "vevororiz;VEVororiz")
  list(GET pair 0 artwork)
  list(GET pair 1 font)
  add_custom_command(OUTPUT ${STERVANE_FONTS_DIR}/${font}.zrfont
    COMMAND ${CMAKE_COMMAND} -E make_directory ${STERVANE_FONTS_DIR}
    COMMAND ${STERVANE_SYSTEM_PYTHON} -B ${STERVANE_GLYPHS_SOURCE}/build_glyph_font.py
            ${STERVANE_GLYPHS_SOURCE}/${artwork}.py ${STERVANE_FONTS_DIR}/${font}.zrfont
    DEPENDS ${STERVANE_GLYPHS_SOURCE}/build_glyph_font.py ${STERVANE_GLYPHS_SOURCE}/glyphkit.py
            ${STERVANE_GLYPHS_SOURCE}/${artwork}.py
    COMMENT "Compiling the glyph font ${font}")
  list(APPEND STERVANE_FONT_FILES ${STERVANE_FONTS_DIR}/${font}.zrfont)
endforeach()

add_custom_target(stervane_fonts ALL DEPENDS ${STERVANE_FONT_FILES})
