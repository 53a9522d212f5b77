# Run by CPack on the staged install before it makes the Debian package: the desktop entries,
# their icons and the MIME type go where freedesktop.org desktops and Debian look for them
# (/usr/share/applications, /usr/share/icons/hicolor, /usr/share/mime/packages), every
# program gets a link in /usr/bin, and the package's copyright and compressed changelog go
# to /usr/share/doc/tessaly. The caches that update-mime-database and update-desktop-database
# wrote into the staging folder stay out of the package: the system's triggers rebuild their
# own caches.
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(kit "${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${stage}${kit}/bin")
  message(FATAL_ERROR "The staged kit is not in ${stage}${kit}")
endif()

set(shared applications/tessaly-ide.desktop icons/hicolor/scalable/apps/tessaly.svg mime/packages/tessaly-project.xml
  applications/tessaly-brevik.desktop icons/hicolor/scalable/apps/tessaly-brevik.svg)
foreach(file ${shared})
  get_filename_component(folder "${stage}/usr/share/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(RENAME "${stage}${kit}/share/${file}" "${stage}/usr/share/${file}")
endforeach()
file(REMOVE_RECURSE "${stage}${kit}/share")

set(doc "${stage}/usr/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}" "${stage}/usr/bin")
file(COPY "${CPACK_TESSALY_DEBIAN_DIR}/copyright" DESTINATION "${doc}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# gzip -n: no name or time in the header, so the same changelog makes the same file.
execute_process(COMMAND gzip -9n -c "${CPACK_TESSALY_DEBIAN_DIR}/changelog"
                OUTPUT_FILE "${doc}/changelog.gz" RESULT_VARIABLE gzipped)
if(NOT gzipped EQUAL 0)
  message(FATAL_ERROR "gzip of the changelog failed: ${gzipped}")
endif()

foreach(program ${CPACK_TESSALY_PROGRAMS})
  if(NOT EXISTS "${stage}${kit}/bin/${program}")
    message(FATAL_ERROR "The program ${program} is not in the staged kit")
  endif()
  file(CREATE_LINK "${kit}/bin/${program}" "${stage}/usr/bin/${program}" SYMBOLIC)
endforeach()
