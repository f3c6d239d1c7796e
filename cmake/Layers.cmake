# Reads the table of the application's layers, app/layers.cmake, which is the one place that says what each
# layer may use. The libraries' links and include roots (app/CMakeLists.txt), the wrong-way probes
# (tests/layering) and the README's table (cmake/LayersReadme.cmake) are all made from it. Works in script mode.
#
# A row of the table:
#   quillory_layer(NAME KIND core|interface|library|module|program TARGET target ROLE text
#                  [FOLDER folder] [HEADERS files-or-folders…] [USES layers…] [LIBRARIES targets…])
# core: a library built by its own folder; interface: header-only, the HEADERS it shares; library: a static
# library of the sources in FOLDER; module: the same as a shared library loaded at run time; program: what the
# executable links. USES lists every layer the row may use, each above it in the table (lowest first). Paths
# are relative to the repository; a header is included as "<its folder's name>/<its name>".
get_filename_component(QUILLORY_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(QUILLORY_LAYER_KINDS core interface library module program)

function(quillory_layer_fail name message)
    message(FATAL_ERROR "app/layers.cmake, layer ${name}: ${message}")
endfunction()

function(quillory_layer name)
    cmake_parse_arguments(ROW "" "KIND;TARGET;ROLE;FOLDER" "HEADERS;USES;LIBRARIES" ${ARGN})
    if(ROW_UNPARSED_ARGUMENTS)
        quillory_layer_fail(${name} "unknown arguments ${ROW_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT ROW_KIND IN_LIST QUILLORY_LAYER_KINDS)
        quillory_layer_fail(${name} "KIND is one of ${QUILLORY_LAYER_KINDS}, not '${ROW_KIND}'")
    endif()
    if(NOT ROW_TARGET OR NOT ROW_ROLE)
        quillory_layer_fail(${name} "a row needs a TARGET and a ROLE")
    endif()
    get_property(layers GLOBAL PROPERTY QUILLORY_LAYERS)
    if(name IN_LIST layers)
        quillory_layer_fail(${name} "named twice")
    endif()
    if(ROW_KIND MATCHES "^(library|module)$")
        if(NOT ROW_FOLDER)
            quillory_layer_fail(${name} "a ${ROW_KIND} needs the FOLDER of its sources")
        endif()
        if(NOT ROW_HEADERS)
            set(ROW_HEADERS ${ROW_FOLDER})
        endif()
    endif()
    # A layer sees everything the layers it uses see (their links are public), so the row must say so too:
    # otherwise its include path would hold more than the table allows.
    foreach(used ${ROW_USES})
        if(NOT used IN_LIST layers)
            quillory_layer_fail(${name} "uses '${used}', which is not a layer above it in the table")
        endif()
        get_property(below GLOBAL PROPERTY QUILLORY_LAYER_${used}_USES)
        foreach(indirect ${below})
            if(NOT indirect IN_LIST ROW_USES)
                quillory_layer_fail(${name} "uses ${used}, which uses ${indirect}: add ${indirect} to its USES")
            endif()
        endforeach()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY QUILLORY_LAYERS ${name})
    foreach(field KIND TARGET ROLE FOLDER HEADERS USES LIBRARIES)
        set_property(GLOBAL PROPERTY QUILLORY_LAYER_${name}_${field} "${ROW_${field}}")
    endforeach()
endfunction()

# The layers in the table's order, lowest first.
function(quillory_layers out)
    get_property(layers GLOBAL PROPERTY QUILLORY_LAYERS)
    set(${out} ${layers} PARENT_SCOPE)
endfunction()

# One field of a row: KIND, TARGET, ROLE, FOLDER, HEADERS, USES or LIBRARIES.
function(quillory_layer_get out name field)
    get_property(value GLOBAL PROPERTY QUILLORY_LAYER_${name}_${field})
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The headers of a layer, as the code includes them ("window/EditorWindow.h"), sorted.
function(quillory_layer_headers out name)
    quillory_layer_get(entries ${name} HEADERS)
    set(headers)
    foreach(entry ${entries})
        if(IS_DIRECTORY ${QUILLORY_ROOT}/${entry})
            file(GLOB files ${QUILLORY_ROOT}/${entry}/*.h)
        else()
            set(files ${QUILLORY_ROOT}/${entry})
        endif()
        foreach(file ${files})
            get_filename_component(folder ${file} DIRECTORY)
            get_filename_component(folder ${folder} NAME)
            get_filename_component(file ${file} NAME)
            list(APPEND headers ${folder}/${file})
        endforeach()
    endforeach()
    list(SORT headers)
    set(${out} ${headers} PARENT_SCOPE)
endfunction()

# The headers a layer's own code can include: its own and those of every layer it may use.
function(quillory_layer_reach out name)
    quillory_layer_get(uses ${name} USES)
    set(reach)
    foreach(layer ${name} ${uses})
        quillory_layer_headers(headers ${layer})
        list(APPEND reach ${headers})
    endforeach()
    set(${out} ${reach} PARENT_SCOPE)
endfunction()

# Read once per configuration (or script), wherever this module is included first.
get_property(read GLOBAL PROPERTY QUILLORY_LAYERS_READ)
if(NOT read)
    set_property(GLOBAL PROPERTY QUILLORY_LAYERS_READ TRUE)
    include(${QUILLORY_ROOT}/app/layers.cmake)
endif()
