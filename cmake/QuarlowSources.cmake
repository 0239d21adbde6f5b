# The synth's own code: every deliverable and every test program shares it.
# Globbed per folder so that a new file in a layer needs no list edit; re-run cmake after adding one.
file(GLOB QUARLOW_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/processor/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dsp/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tessik/*/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/matrix/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/widgets/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/views/*.cpp)

file(GLOB_RECURSE QUARLOW_RESOURCE_FILES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/presets/*.xml
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/manifest.xml
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/fonts/*.ttf
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/fonts/*.otf
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/*.svg)
