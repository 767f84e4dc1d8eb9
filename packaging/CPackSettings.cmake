# `cpack -G DEB` in the build folder makes the Debian package of everything installed;
# scripts/package.sh builds the release package and checks it with lintian.
set(CPACK_PACKAGE_NAME flowmere)
set(CPACK_PACKAGE_VENDOR "Flowmere Limited")
set(CPACK_PACKAGE_CONTACT "${FLOWMERE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cash-flow forecasting for small businesses")
# The summary comes first; Debian shows the extended description below it as it stands: lines
# under 80 columns, a lone "." line (an empty line here) between paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Flowmere Standard forecasts a business's monthly cash flow over weighted
scenarios, companies with consolidation shares and forecast years. It
recalculates taxes, bank, loan and investment terms as figures are typed,
shows and prints the monthly cash-flow statement and its graphs, imports
actuals from accounting packages' reports and exports spreadsheets with
live formulas.

The package holds the desktop program (flowmere) and the command-line tool
(flowmere-cli), which works on the same data files without a window.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FLOWMERE_PACKAGE_MAINTAINER}")
# The package carries only the code; scripts/package.sh keeps the debug information in
# dist/*.debug beside it.
set(CPACK_STRIP_FILES ON)
# Directories the package creates are 0755 whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The library dependencies are read from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(FLOWMERE_GUI)
    # Qt loads its display plugins at run time, so no binary names them; without them the
    # window cannot open (Qt itself only recommends them).
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
endif()
include(CPack)
