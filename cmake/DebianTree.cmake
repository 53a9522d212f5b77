# Run by CPack on the staged install before it makes the Debian package: the desktop entry
# and the MIME type go where freedesktop.org desktops and Debian look for them
# (/usr/share/applications, /usr/share/mime/packages), and every program gets a link in
# /usr/bin. The caches that update-mime-database and update-desktop-database wrote into the
# staging folder stay out of the package: the system's triggers rebuild its own caches.
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(kit "${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${stage}${kit}/bin")
  message(FATAL_ERROR "The staged kit is not in ${stage}${kit}")
endif()

file(MAKE_DIRECTORY "${stage}/usr/share/applications" "${stage}/usr/share/mime/packages" "${stage}/usr/bin")
file(RENAME "${stage}${kit}/share/applications/tessaly-ide.desktop" "${stage}/usr/share/applications/tessaly-ide.desktop")
file(RENAME "${stage}${kit}/share/mime/packages/tessaly-project.xml" "${stage}/usr/share/mime/packages/tessaly-project.xml")
file(REMOVE_RECURSE "${stage}${kit}/share")

foreach(program ${CPACK_TESSALY_PROGRAMS})
  if(NOT EXISTS "${stage}${kit}/bin/${program}")
    message(FATAL_ERROR "The program ${program} is not in the staged kit")
  endif()
  file(CREATE_LINK "${kit}/bin/${program}" "${stage}/usr/bin/${program}" SYMBOLIC)
endforeach()
