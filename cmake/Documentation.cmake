# What a Debian system expects beside the program: the manual page (made from --help, so it never
# drifts from the program), the copyright file and the changelog. Laid out under share/ of the build
# tree as they are installed.
if(NOT TARGET quillory)
    return()
endif()

set(QUILLORY_MAINTAINER "Quillory developers <maintainers@quillory.org>" CACHE STRING
    "Maintainer of the Debian package, \"Name <address>\"")

find_program(HELP2MAN_EXECUTABLE help2man REQUIRED)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(QUILLORY_MAN_PAGE ${QUILLORY_SHARE}/man/man1/quillory.1)
add_custom_command(
    OUTPUT ${QUILLORY_MAN_PAGE}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLORY_SHARE}/man/man1
    # help2man runs the program in the C locale unless told otherwise: its ellipses would be question marks.
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${HELP2MAN_EXECUTABLE} --locale=C.UTF-8 --no-info
            --section=1 --include=${PROJECT_SOURCE_DIR}/packaging/debian/quillory.h2m --output=${QUILLORY_MAN_PAGE}
            $<TARGET_FILE:quillory>
    # -n: no name or time stamp inside, so that the same page packs to the same bytes.
    COMMAND ${GZIP_EXECUTABLE} -9nf ${QUILLORY_MAN_PAGE}
    DEPENDS quillory ${PROJECT_SOURCE_DIR}/packaging/debian/quillory.h2m
    COMMENT "Writing the manual page from quillory --help"
    VERBATIM)

set(QUILLORY_DOC ${QUILLORY_SHARE}/doc/quillory)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${QUILLORY_DOC}/copyright COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
add_custom_command(
    OUTPUT ${QUILLORY_DOC}/changelog.gz
    COMMAND ${GZIP_EXECUTABLE} -9n -c ${CMAKE_CURRENT_BINARY_DIR}/changelog > ${QUILLORY_DOC}/changelog.gz
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
    COMMENT "Compressing the changelog")
add_custom_target(documentation ALL DEPENDS ${QUILLORY_MAN_PAGE}.gz ${QUILLORY_DOC}/changelog.gz)
