# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian packages, one per component: cpack -G DEB in a build configured by scripts/package.sh.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavo)
set(CPACK_PACKAGE_VENDOR "TAVO developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TAVO_PACKAGE_MAINTAINER}")
# The /etc and systemd paths are absolute; they land in the package tree, not on this machine.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game)
if(TARGET tavo-server)
  list(APPEND CPACK_COMPONENTS_ALL server)
endif()
if(TARGET tavo-webservice)
  list(APPEND CPACK_COMPONENTS_ALL webservice)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TAVO_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SOURCE tavo)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Strips the programs and keeps their symbols in -dbgsym packages.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME tavo)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# Plugins that the linker cannot see: sound output, and the German texts of Qt's own buttons.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, fonts-dejavu-core, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, avahi-daemon")
set(CPACK_DEBIAN_GAME_DESCRIPTION "race game for one to four players, also over the network
Four colours - red, blue, yellow and green - each bring four pieces out of
their house with a six, once around a cross-shaped track of 40 fields and
into their own goal row. A piece that lands on another colour's piece sends
it back home.

Every colour is played by a person at this computer, by the built-in computer
player, or by a person at another computer: one copy opens a game server,
up to three others join over TCP and chat with emoticons and sound shouts.
The game speaks German.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME tavo-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION games)
# The daemon that announces it on the local network.
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "avahi-daemon")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/tavo-server/conffiles
    ${CMAKE_CURRENT_SOURCE_DIR}/tavo-server/postinst
    ${CMAKE_CURRENT_SOURCE_DIR}/tavo-server/prerm
    ${CMAKE_CURRENT_SOURCE_DIR}/tavo-server/postrm)
set(CPACK_DEBIAN_SERVER_DESCRIPTION "game server for TAVO without a desktop
Hosts a network game of the race game TAVO as the game's own window does:
up to three players join over TCP, the computer plays green, the server is
announced on the local network, and a public one is listed on the web
service. It runs as a systemd service under its
own unprivileged user and logs to the journal.")

set(CPACK_DEBIAN_WEBSERVICE_PACKAGE_NAME tavo-webservice)
set(CPACK_DEBIAN_WEBSERVICE_PACKAGE_SECTION net)
# The SQLite driver is a plugin; adduser makes the service's own user.
set(CPACK_DEBIAN_WEBSERVICE_PACKAGE_DEPENDS "adduser, libqt6sql6-sqlite")
# A community that moves its players to PostgreSQL needs Qt's driver for it.
set(CPACK_DEBIAN_WEBSERVICE_PACKAGE_SUGGESTS "libqt6sql6-psql")
set(CPACK_DEBIAN_WEBSERVICE_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/tavo-webservice/conffiles
    ${CMAKE_CURRENT_SOURCE_DIR}/tavo-webservice/postinst
    ${CMAKE_CURRENT_SOURCE_DIR}/tavo-webservice/prerm
    ${CMAKE_CURRENT_SOURCE_DIR}/tavo-webservice/postrm)
set(CPACK_DEBIAN_WEBSERVICE_DESCRIPTION "reference web service for TAVO
Lists the public game servers of the race game TAVO, logs registered
nicknames in (with moderator rights), keeps their points and guestbooks and
answers the game's update check. One program with one SQLite database,
HTTPS for the game's requests and plain HTTP for the guestbook page.

It runs as a systemd service under its own user. The package makes no
certificate: point its configuration at one.")

include(CPack)
