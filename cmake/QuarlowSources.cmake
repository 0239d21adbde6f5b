# The synth's own code: every deliverable and every test program shares it.
# Globbed per layer, sub-folders included, so that a new file in a layer needs no list edit; re-run
# cmake after adding one. (The widget library, tessik/, is a target of its own: tessik/CMakeLists.txt.)

# Processor and engine: all that the audio path, the plug-in formats and the headless core need.
# parameters/ holds the table of parameter facts, plain C++ that both of them read.
file(GLOB_RECURSE QUARLOW_ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dsp/*.cpp)
file(GLOB_RECURSE QUARLOW_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/processor/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/parameters/*.cpp)
# processor/headless/ is the headless core's stand-in for the editor, not part of every build.
list(FILTER QUARLOW_CORE_SOURCES EXCLUDE REGEX "/processor/headless/")
list(APPEND QUARLOW_CORE_SOURCES ${QUARLOW_ENGINE_SOURCES})

# The editor: shell, matrix wiring, cards and pages.
file(GLOB_RECURSE QUARLOW_EDITOR_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
# Sources that include the framework's headers with their own switches set first: compiled on
# their own, without the precompiled header or a unity batch that would include them plainly.
set(QUARLOW_OWN_FRAMEWORK_SWITCH_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui/QueuedWindowEvents.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/hosting/EmbeddedWindowFocus.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/hosting/XErrorTrap.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/hosting/EmbeddedWindowErrors.cpp)

# Stands in for the editor in the headless core; the CLAP wrapper's window there still keeps the
# X errors of its window from the host.
set(QUARLOW_NO_EDITOR_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/processor/headless/NoEditorFactory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/hosting/EmbeddedWindowErrors.cpp)

file(GLOB_RECURSE QUARLOW_CLAP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/clap/*.cpp)

file(GLOB_RECURSE QUARLOW_RESOURCE_FILES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/presets/*.xml
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/manifest.xml
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/learning.xml
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/previews/*.png
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/fonts/*.ttf
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/fonts/*.otf
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/*.svg)
