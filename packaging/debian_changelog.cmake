# Run by CPack in the Debian package's staging tree once the project is
# installed there: a package whose version has a Debian revision
# (1.00-1~deb12) keeps its changelog as changelog.Debian.gz, the name
# Debian gives the packager's changelog; `cmake --install` keeps
# changelog.gz.
set(doc "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_PUZZLE15_DOCDIR}")
file(RENAME "${doc}/changelog.gz" "${doc}/changelog.Debian.gz")
