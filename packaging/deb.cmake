# The Debian package of what `cmake --install` installs: `cpack -G DEB` in the build folder makes
# trelomat_VERSION_ARCH.deb. Included from the top-level CMakeLists.txt, where cpack looks.
set(CPACK_PACKAGE_NAME trelomat)
set(CPACK_PACKAGE_VENDOR Trelomat)
set(CPACK_PACKAGE_CONTACT ${TRELOMAT_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "correct and convert many subtitle files at once")
set(CPACK_PACKAGE_HOMEPAGE_URL "http://www.trelomat.invalid/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as Debian strips its packages' programs, unneeded sections included.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip.cmake)
set(CPACK_TRELOMAT_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
# The summary above is the package's first description line; this is the rest, in lines that
# fit the 80 columns Debian's tools show.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Trelomat corrects and converts subtitle files in the MicroDVD, MPL2 and
TMPlayer formats, a whole folder at a time, reading each movie's frame rate
from the movie beside its subtitles. The package holds the window program,
trelomat (in Polish), and its command line, trelomat-cli.")
# The libraries come from the binaries (dpkg-shlibdeps). libavformat is only recommended: the
# programs load it when they read a newer movie container and work without it. The window lays
# its text out in Liberation Sans, which no binary links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${TRELOMAT_LIBAVFORMAT_PACKAGE}, bash-completion")
if(TRELOMAT_WINDOW)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
endif()
include(CPack)
