# `cmake --install`: the layout the program expects relative to itself (app/platform/ResourcePaths.h):
#   bin/quillory                     the program
#   lib/quillory/                    the preview module, loaded on first use
#   share/quillory/                  the preview page, templates, feedback portal and notices
#   share/applications, share/metainfo, share/icons/hicolor   what the desktop reads about it
# The files under share/ are the build tree's own (cmake/DataFiles.cmake), so the build runs first.
if(NOT TARGET quillory)
    return()
endif()

install(TARGETS quillory RUNTIME DESTINATION bin)
install(TARGETS quillory-preview LIBRARY DESTINATION lib/quillory NAMELINK_SKIP)
install(DIRECTORY ${QUILLORY_SHARE}/quillory ${QUILLORY_SHARE}/applications ${QUILLORY_SHARE}/metainfo
                  ${QUILLORY_SHARE}/icons
        DESTINATION share)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION share/doc/quillory)
