# `cmake --install`: the layout the program expects relative to itself (app/platform/ResourcePaths.h):
#   bin/quillory                     the program
#   lib/quillory/preview/            the preview module, loaded on first use (a folder of its own, which
#                                    no library search path holds)
#   share/quillory/                  the preview page, templates, feedback portal and notices
#   share/applications, share/metainfo, share/icons/hicolor   what the desktop reads about it
#   share/man/man1, share/doc/quillory                        the manual page, copyright and changelog
# The files under share/ are the build tree's own (cmake/DataFiles.cmake, cmake/Documentation.cmake), so
# the build runs first.
if(NOT TARGET quillory)
    return()
endif()

# The page's math fonts are KaTeX's, which Debian ships in fonts-katex: where that folder holds the very
# same files, the installed page links to it instead of carrying a second copy. Empty: always bundle.
set(QUILLORY_SYSTEM_MATH_FONTS /usr/share/fonts/truetype/katex CACHE PATH
    "The system's folder of KaTeX fonts the installed page links to; empty to install the page's own copies")
set(QUILLORY_LINKS_MATH_FONTS OFF)
if(QUILLORY_SYSTEM_MATH_FONTS AND IS_DIRECTORY ${QUILLORY_SYSTEM_MATH_FONTS})
    set(QUILLORY_LINKS_MATH_FONTS ON)
endif()

install(TARGETS quillory RUNTIME DESTINATION bin)
install(TARGETS quillory-preview LIBRARY DESTINATION lib/quillory/preview NAMELINK_SKIP)
if(QUILLORY_LINKS_MATH_FONTS)
    install(DIRECTORY ${QUILLORY_DATA} DESTINATION share PATTERN page/fonts EXCLUDE)
    install(CODE "set(page_fonts [[${QUILLORY_DATA}/page/fonts]])
                  set(system_fonts [[${QUILLORY_SYSTEM_MATH_FONTS}]])")
    install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/LinkMathFonts.cmake)
else()
    install(DIRECTORY ${QUILLORY_DATA} DESTINATION share)
endif()
install(DIRECTORY ${QUILLORY_SHARE}/applications ${QUILLORY_SHARE}/metainfo ${QUILLORY_SHARE}/icons
                  ${QUILLORY_SHARE}/man ${QUILLORY_SHARE}/doc
        DESTINATION share)
