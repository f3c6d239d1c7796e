# The files the program reads at run time and the desktop's files about it, laid out under share/ of the
# build tree exactly as they are installed, so that the program finds them relative to itself in both
# places (app/platform/ResourcePaths.h) and the install rules copy finished files.
if(NOT TARGET quillory)
    return()
endif()

# The desktop entry's name: the window class, the icon and the metainfo follow it.
set(QUILLORY_DESKTOP_ID "org.quillory.Quillory")

set(QUILLORY_FEEDBACK_DOMAIN "" CACHE STRING
    "Domain of the hosted feedback service with its leading dot (\".example.com\"); empty: no \"Send Feedback…\"")
set(QUILLORY_FEEDBACK_PORTAL "" CACHE STRING
    "Address of this program's feedback portal on that service (\"https://NAME.example.com/\")")
if(QUILLORY_FEEDBACK_DOMAIN AND NOT QUILLORY_FEEDBACK_DOMAIN MATCHES "^\\.[a-z0-9-]+\\.[a-z0-9-]+$")
    message(FATAL_ERROR "QUILLORY_FEEDBACK_DOMAIN must be a dot and two labels, like .example.com")
endif()

set(QUILLORY_SHARE ${CMAKE_BINARY_DIR}/share)
set(QUILLORY_DATA ${QUILLORY_SHARE}/quillory)
set(resources ${PROJECT_SOURCE_DIR}/resources)

# The window class and desktop file name the program announces match the entry's name.
target_compile_definitions(quillory PRIVATE QUILLORY_DESKTOP_ID="${QUILLORY_DESKTOP_ID}")
# Compiled into the portal's checks alone, whichever library of app/ builds them.
if(QUILLORY_FEEDBACK_DOMAIN)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/app/shell/FeedbackPortal.cpp DIRECTORY ${PROJECT_SOURCE_DIR}/app
        PROPERTIES COMPILE_DEFINITIONS "QUILLORY_FEEDBACK_DOMAIN=\"${QUILLORY_FEEDBACK_DOMAIN}\"")
endif()

# Templates: the example document and the feedback drafts.
foreach(language en ko)
    configure_file(${resources}/examples/example-${language}.md ${QUILLORY_DATA}/example/example-${language}.md
                   COPYONLY)
    configure_file(${resources}/templates/feedback-${language}.md ${QUILLORY_DATA}/feedback/feedback-${language}.md
                   COPYONLY)
endforeach()
if(QUILLORY_FEEDBACK_PORTAL)
    file(CONFIGURE OUTPUT ${QUILLORY_DATA}/feedback/portal.json CONTENT "{\"url\": \"${QUILLORY_FEEDBACK_PORTAL}\"}\n")
else()
    file(REMOVE ${QUILLORY_DATA}/feedback/portal.json)
endif()

# Third-party notices, from the licence files of the npm packages in the page, the copyright file of the
# editing component built into the program (QScintilla) and those of the system libraries the program links
# (the core's ICU, Qt) or loads (Enchant).
find_package(ICU 70 REQUIRED COMPONENTS uc i18n)
find_library(QUILLORY_ENCHANT_LIBRARY NAMES enchant-2 REQUIRED)
set(notice_libraries)
foreach(library ICU::uc ICU::i18n Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Svg Qt6::PrintSupport Qt6::Network Qt6::DBus
                Qt6::Quick Qt6::WebEngineCore Qt6::WebEngineWidgets Qt6::WebChannel)
    list(APPEND notice_libraries $<TARGET_FILE:${library}>)
endforeach()
list(APPEND notice_libraries ${QUILLORY_ENCHANT_LIBRARY})
add_custom_command(
    OUTPUT ${QUILLORY_DATA}/Notices.txt
    COMMAND ${NODE_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/notices.mjs ${QUILLORY_DATA}/Notices.txt
            ${QUILLORY_BUNDLED_PACKAGES}
            --compiled-in $<TARGET_PROPERTY:qscintilla,NOTICE_TITLE> $<TARGET_PROPERTY:qscintilla,NOTICE_COPYRIGHT>
            ${notice_libraries}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/notices.mjs ${QUILLORY_BUNDLED_PACKAGES}
            $<TARGET_PROPERTY:qscintilla,NOTICE_COPYRIGHT>
    COMMENT "Collecting the third-party notices"
    VERBATIM)
add_custom_target(notices ALL DEPENDS ${QUILLORY_DATA}/Notices.txt)
add_dependencies(notices preview_page)  # which writes the list of bundled packages

# The desktop entry, the AppStream metainfo and the icon: scalable, and rendered for every theme size.
configure_file(${resources}/desktop/quillory.desktop.in ${QUILLORY_SHARE}/applications/${QUILLORY_DESKTOP_ID}.desktop
               @ONLY)
configure_file(${resources}/desktop/quillory.metainfo.xml.in
               ${QUILLORY_SHARE}/metainfo/${QUILLORY_DESKTOP_ID}.metainfo.xml @ONLY)
set(icons ${QUILLORY_SHARE}/icons/hicolor)
configure_file(${resources}/desktop/quillory.svg ${icons}/scalable/apps/${QUILLORY_DESKTOP_ID}.svg COPYONLY)

add_executable(render-icon ${PROJECT_SOURCE_DIR}/packaging/render-icon.cpp)
target_link_libraries(render-icon PRIVATE Qt6::Gui Qt6::Svg)
set(QUILLORY_ICON_SIZES 16 24 32 48 64 128 256 512)
set(rendered_icons)
foreach(size ${QUILLORY_ICON_SIZES})
    list(APPEND rendered_icons ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}.png)
endforeach()
add_custom_command(
    OUTPUT ${rendered_icons}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons
    COMMAND render-icon ${resources}/desktop/quillory.svg ${CMAKE_CURRENT_BINARY_DIR}/icons ${QUILLORY_ICON_SIZES}
    DEPENDS render-icon ${resources}/desktop/quillory.svg
    COMMENT "Rendering the application icon"
    VERBATIM)
set(theme_icons)
foreach(size ${QUILLORY_ICON_SIZES})
    set(target_png ${icons}/${size}x${size}/apps/${QUILLORY_DESKTOP_ID}.png)
    add_custom_command(
        OUTPUT ${target_png}
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}.png ${target_png}
        DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}.png
        VERBATIM)
    list(APPEND theme_icons ${target_png})
endforeach()
add_custom_target(application_icons ALL DEPENDS ${theme_icons})
