# Install-time step (cmake/Install.cmake): links share/quillory/page/fonts to the system's KaTeX fonts,
# after checking that they are the very files the page was built with.
#   page_fonts     the build tree's page/fonts folder
#   system_fonts   the system's folder of the same fonts
file(GLOB fonts RELATIVE ${page_fonts} ${page_fonts}/*)
foreach(font ${fonts})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${page_fonts}/${font} ${system_fonts}/${font}
                    RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "The page's ${font} is not the one in ${system_fonts}: configure with "
                            "-DQUILLORY_SYSTEM_MATH_FONTS= to install the page's own fonts")
    endif()
endforeach()
# Relative within the prefix, as Debian's links are; absolute to a folder outside it.
set(target ${system_fonts})
if(target MATCHES "^${CMAKE_INSTALL_PREFIX}/")
    file(RELATIVE_PATH target ${CMAKE_INSTALL_PREFIX}/share/quillory/page ${system_fonts})
endif()
set(link $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/quillory/page/fonts)
message(STATUS "Installing: ${link} -> ${target}")
file(REMOVE_RECURSE ${link})
file(CREATE_LINK ${target} ${link} SYMBOLIC)
