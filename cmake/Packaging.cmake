# SPDX-License-Identifier: MIT
# The Debian package of everything the install puts in: cpack -G DEB in the
# build folder.
set(CPACK_PACKAGE_NAME ${PROGRAM_NAME})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "game that learns to predict your next punch or kick")
set(CPACK_PACKAGE_DESCRIPTION "Move Predictor is a small game of three fighting-game moves: Punch, Low
Kick and High Kick. For every pair of your two previous moves it counts
how often each move followed, predicts the one that followed most often,
and keeps score of that prediction against a random guess.")
set(CPACK_PACKAGE_CONTACT "Move Predictor developers <movepredictor@users.noreply.github.com>"
    CACHE STRING "The package's maintainer")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links come from dpkg-shlibdeps: libqt6gui6 among
# them, which also holds Qt's platform plugins for X11 (xcb), the Linux
# framebuffer and no display at all (offscreen, minimal); qt6-qpa-plugins
# holds only the VNC platform and a touch input plugin. What Qt loads at run
# time no linker sees: the font the form is laid out for, Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# On a Wayland session the program runs on X11 through Xwayland unless Qt has
# its Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
