# The Debian package: `cpack -G DEB` in the build folder (after the build) writes quillory_VERSION_ARCH.deb.
# The shared libraries it needs come from dpkg-shlibdeps; the ones it loads itself are listed here.
if(NOT TARGET quillory)
    return()
endif()

set(CPACK_PACKAGE_NAME quillory)
set(CPACK_PACKAGE_VENDOR "The Quillory developers")
set(CPACK_PACKAGE_CONTACT "${QUILLORY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keyboard-first Markdown editor with a live preview")
# Debian shows the description as it stands: lines under 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Quillory edits Markdown in a source editor that knows its line structure,\n"
       "with several carets at once, a live and interactive preview (code, maths,\n"
       "diagrams), a command palette and folders as workspaces.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the platform plugins that draw the windows and the
# spelling library (opened on first use), the math fonts the page links to (cmake/Install.cmake); then an
# English dictionary, xdg-mime for "Set as Default Markdown App…" and Qt's own translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libenchant-2-2")
if(QUILLORY_LINKS_MATH_FONTS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-katex")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-en-us | hunspell-dictionary, xdg-utils, qt6-translations-l10n")
include(CPack)
