# Installing VelmikOCR as a desktop program (cmake --install build --prefix /usr):
# the programs, the shipped samples, the menu entry, icons, AppStream metadata,
# manual pages and the Debian package's documents. Included at the end of the
# root CMakeLists, when every target exists.
include(GNUInstallDirs)

set(VELMIK_APP_ID org.velmikocr.VelmikOCR)
set(VELMIK_HOMEPAGE "https://velmikocr.example.org" CACHE STRING
    "The project's web address; docs/*.png are published under it as screenshots/")
set(VELMIK_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/velmikocr)

# However the umask is set, installed folders are rwxr-xr-x.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The program finds its installed samples relative to its own folder, so an
# installed tree works under any prefix.
file(RELATIVE_PATH VELMIK_SHARE_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${VELMIK_SHARE_DIR})
target_compile_definitions(velmikocr_core PUBLIC VELMIK_SHARE_FROM_BIN="${VELMIK_SHARE_FROM_BIN}")

install(TARGETS velmikocr RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET velmikocr-cli)
  install(TARGETS velmikocr-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/Images/ DESTINATION ${VELMIK_SHARE_DIR}/Images)
install(FILES ${VELMIK_TRANSLATIONS} DESTINATION ${VELMIK_SHARE_DIR}/translations)

install(FILES ${CMAKE_SOURCE_DIR}/resources/${VELMIK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/resources/${VELMIK_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/share/${VELMIK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/share/${VELMIK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(VELMIK_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/resources/velmikocr.svg
        DESTINATION ${VELMIK_ICON_DIR}/scalable/apps RENAME ${VELMIK_APP_ID}.svg)
foreach(size 16 22 24 32 48 64 128)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/${size}.png
          DESTINATION ${VELMIK_ICON_DIR}/${size}x${size}/apps RENAME ${VELMIK_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/velmikocr.png
        DESTINATION ${VELMIK_ICON_DIR}/256x256/apps RENAME ${VELMIK_APP_ID}.png)

# Compressed as Debian ships them: gzip -9 without a name or time stamp, so the
# same sources give the same bytes.
function(velmik_gzip source output)
  execute_process(COMMAND gzip -9nc INPUT_FILE ${source} OUTPUT_FILE ${output} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

set(VERSION ${PROJECT_VERSION})
set(VELMIK_MANUALS velmikocr.1)
if(TARGET velmikocr-cli)
  list(APPEND VELMIK_MANUALS velmikocr-cli.1)
endif()
foreach(page IN LISTS VELMIK_MANUALS)
  configure_file(${CMAKE_SOURCE_DIR}/docs/${page} ${CMAKE_BINARY_DIR}/share/man/${page} @ONLY)
  velmik_gzip(${CMAKE_BINARY_DIR}/share/man/${page} ${CMAKE_BINARY_DIR}/share/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/share/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The documents every Debian package carries, in the package's own name.
set(VELMIK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/velmikocr)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/share/changelog COPYONLY)
velmik_gzip(${CMAKE_BINARY_DIR}/share/changelog ${CMAKE_BINARY_DIR}/share/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/share/changelog.gz
        DESTINATION ${VELMIK_DOC_DIR})

# The validators and the installed file list, when their tools are present.
string(JOIN " " VELMIK_MANUAL_WORDS ${VELMIK_MANUALS})
add_test(NAME install_tree
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check-install.sh
                 ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} "${VELMIK_MANUAL_WORDS}")
set_tests_properties(install_tree PROPERTIES SKIP_RETURN_CODE 77)
