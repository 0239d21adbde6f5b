# Resource files embedded in a static library with the framework's binary-data interface: a header
# of `extern const char* name; const int nameSize = n;` per file, namedResourceList,
# originalFilenames, getNamedResource and getNamedResourceOriginalFilename, in the given namespace.
# The framework's generator writes each file as a C++ array of numbers, which cost minutes of
# compiler time in every build (the sanitizer builds most of all, where each array is instrumented);
# here the assembler copies the files' bytes in (.incbin), and one small source file compiles.
#
# quarlow_add_embedded_data(target HEADER_NAME BinaryData.h NAMESPACE BinaryData SOURCES files...)
function(quarlow_add_embedded_data target)
    cmake_parse_arguments(ARG "" "HEADER_NAME;NAMESPACE" "SOURCES" ${ARGN})
    # The framework's folder, include path and definition, so that its users compile as before.
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}/JuceLibraryCode)
    set(list_file ${dir}/files.txt)
    string(REPLACE ";" "\n" files "${ARG_SOURCES}")
    file(MAKE_DIRECTORY ${dir})
    file(CONFIGURE OUTPUT ${list_file} CONTENT "${files}\n")
    set(generator ${PROJECT_SOURCE_DIR}/cmake/QuarlowEmbedData.cmake)
    # Runs again whenever an embedded file changes: the new sizes go into the header, and the
    # files' hashes into the source, so that the compiler cache (which never reads the embedded
    # files themselves) compiles it anew.
    add_custom_command(OUTPUT ${dir}/${ARG_HEADER_NAME} ${dir}/${ARG_NAMESPACE}.cpp
        COMMAND ${CMAKE_COMMAND} -DLIST_FILE=${list_file} -DHEADER=${dir}/${ARG_HEADER_NAME}
                -DSOURCE=${dir}/${ARG_NAMESPACE}.cpp -DNAMESPACE=${ARG_NAMESPACE} -P ${generator}
        DEPENDS ${ARG_SOURCES} ${list_file} ${generator}
        COMMENT "Embedding ${target}"
        VERBATIM)
    add_library(${target} STATIC ${dir}/${ARG_NAMESPACE}.cpp ${dir}/${ARG_HEADER_NAME})
    target_include_directories(${target} INTERFACE ${dir})
    if(ARG_HEADER_NAME STREQUAL "BinaryData.h")
        target_compile_definitions(${target} INTERFACE JUCE_TARGET_HAS_BINARY_DATA=1)
    endif()
endfunction()
