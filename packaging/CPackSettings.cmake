# `cpack -G DEB` in the build folder makes the Debian package of everything installed.
set(CPACK_PACKAGE_NAME flowmere)
set(CPACK_PACKAGE_VENDOR "Flowmere Limited")
set(CPACK_PACKAGE_CONTACT "Flowmere Limited")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cash-flow forecasting for small businesses")
set(CPACK_PACKAGE_DESCRIPTION
    "Flowmere Standard forecasts a business's monthly cash flow over weighted scenarios, \
companies and years, imports actuals from accounting packages and exports spreadsheets. \
The package holds the desktop program (flowmere) and the command-line tool (flowmere-cli).")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION office)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Flowmere Limited")
# The library dependencies are read from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(FLOWMERE_GUI)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
endif()
include(CPack)
