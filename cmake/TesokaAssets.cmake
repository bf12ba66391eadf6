# Embeds the fetched Material icons, the Poppins fonts and the app's own
# assets into one Qt resource. The icon set is large (five styles, ~10k SVGs,
# 4 MB), so it goes through rcc's two-pass "big resources" mode, which writes
# the data straight into an object file (~1.5 s) instead of a 24 MB C++ array
# (~6 s to compile).
#
# Resource paths: :/icons/<style>/<name>.svg, :/fonts/<file>.ttf,
# :/assets/sounds/<file>.mp3. Code calls AppResources::init() before use.

set(TESOKA_ICON_STYLES filled outlined round sharp two-tone)

function(tesoka_add_assets target)
  set(icons_dir ${TESOKA_THIRD_PARTY}/material-icons)
  foreach(style ${TESOKA_ICON_STYLES})
    if(NOT EXISTS ${icons_dir}/${style}/home.svg)
      message(FATAL_ERROR
        "Material icons are missing (${icons_dir}/${style}): run scripts/setup.sh")
    endif()
  endforeach()

  set(entries "")
  set(files "")
  foreach(style ${TESOKA_ICON_STYLES})
    file(GLOB svgs RELATIVE ${icons_dir} ${icons_dir}/${style}/*.svg)
    set(paths ${svgs})
    list(TRANSFORM paths PREPEND ${icons_dir}/)
    list(APPEND files ${paths})
    list(TRANSFORM svgs REPLACE "^(.+)$" "<file alias=\"icons/\\1\">${icons_dir}/\\1</file>")
    list(APPEND entries ${svgs})
  endforeach()

  # Upright weights only; without the files the app falls back to the default font.
  set(fonts_dir ${TESOKA_THIRD_PARTY}/fonts)
  set(fonts Poppins-Regular Poppins-Medium Poppins-SemiBold Poppins-Bold Poppins-ExtraBold)
  set(missing_fonts "")
  foreach(font ${fonts})
    if(EXISTS ${fonts_dir}/${font}.ttf)
      list(APPEND entries "<file alias=\"fonts/${font}.ttf\">${fonts_dir}/${font}.ttf</file>")
      list(APPEND files ${fonts_dir}/${font}.ttf)
    else()
      list(APPEND missing_fonts ${font}.ttf)
    endif()
  endforeach()
  if(missing_fonts)
    message(WARNING "Fonts missing in ${fonts_dir}: ${missing_fonts} (run scripts/setup.sh); "
                    "the app falls back to the default sans-serif font.")
  endif()

  file(GLOB_RECURSE own_assets RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/assets/*.mp3 ${CMAKE_SOURCE_DIR}/assets/*.png
       ${CMAKE_SOURCE_DIR}/assets/*.svg)
  foreach(asset ${own_assets})
    list(APPEND entries "<file alias=\"${asset}\">${CMAKE_SOURCE_DIR}/${asset}</file>")
    list(APPEND files ${CMAKE_SOURCE_DIR}/${asset})
  endforeach()

  set(name tesoka_assets)
  list(JOIN entries "\n" body)
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc)
  file(WRITE ${qrc}.in "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n${body}\n</qresource>\n</RCC>\n")
  configure_file(${qrc}.in ${qrc} COPYONLY) # rewritten only when the list changed

  # rcc's two passes, as qt_add_big_resources runs them, but with the file
  # list we already have (Qt's helper re-parses the .qrc in quadratic time,
  # ~10 s per configure for this set).
  set(rcc_options --name ${name})
  if(NOT QT_FEATURE_zstd)
    list(APPEND rcc_options --no-zstd)
  endif()
  set(pass1 ${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}_pass1.cpp)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}.o)
  add_custom_command(OUTPUT ${pass1}
    COMMAND Qt6::rcc ${rcc_options} --pass 1 --output ${pass1} ${qrc}
    DEPENDS ${qrc} ${files} Qt6::rcc
    COMMENT "Indexing embedded assets"
    VERBATIM)
  add_library(${name}_pass1 OBJECT ${pass1})
  target_compile_definitions(${name}_pass1 PRIVATE $<TARGET_PROPERTY:Qt6::Core,INTERFACE_COMPILE_DEFINITIONS>)
  set_target_properties(${name}_pass1 PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
    POSITION_INDEPENDENT_CODE ON)
  add_custom_command(OUTPUT ${object}
    COMMAND Qt6::rcc ${rcc_options} --pass 2 --temp $<TARGET_OBJECTS:${name}_pass1> --output ${object} ${qrc}
    DEPENDS ${name}_pass1 $<TARGET_OBJECTS:${name}_pass1> ${files} Qt6::rcc
    COMMENT "Embedding assets"
    VERBATIM)
  target_sources(${target} PRIVATE ${object})
endfunction()
