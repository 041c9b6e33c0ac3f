# The Debian package, built by CPack from the install rules
# (scripts/package.sh): velmikocr_<version>_amd64.deb, no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmikocr)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The VelmikOCR developers")
set(CPACK_PACKAGE_CONTACT "The VelmikOCR developers <velmik@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single layer of neurons that learns the Russian capital letters")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELMIK_HOMEPAGE})
# The extended description only: CPack puts the summary above it, indents
# every line and writes an empty line as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "VelmikOCR is a classroom demonstration of pattern recognition. A pupil draws
or opens a 32x32 picture of a Russian capital letter, creates a network of
logistic neurons, teaches it from a folder of sample pictures and asks it
which of the 33 letters the picture shows. A second page explains the idea:
inputs, weights, outputs, the target vector and the error.

The package also holds velmikocr-cli, which teaches, uses and measures
networks without a window, and a sample set of the 33 letters in many fonts.")
# The libraries come from dpkg-shlibdeps; Qt loads its window-system plugin
# and the TIFF reader that importing pictures uses at run time, which no
# linker sees.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins")
# Without Qt's Russian catalogue the file dialogs speak English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
