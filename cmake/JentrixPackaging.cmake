# make package: Debian packages made by CPack, one per install component: the edition's program
# (named after the edition's product name) and Kinterel, which shares nothing with it.
# -DJENTRIX_PACKAGE_CONTACT="Name <address>" sets the packages' Maintainer field.
if(NOT JENTRIX_PACKAGE_CONTACT)
  set(JENTRIX_PACKAGE_CONTACT "${JENTRIX_EDITION_COMPANY_WORD} <packages@example.invalid>")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${JENTRIX_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${JENTRIX_EDITION_COMPANY_WORD})
set(CPACK_PACKAGE_CONTACT ${JENTRIX_PACKAGE_CONTACT})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL jentrix)
if(TARGET Kinterel)
  list(APPEND CPACK_COMPONENTS_ALL kinterel)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_JENTRIX_PACKAGE_NAME ${JENTRIX_PACKAGE_NAME})
set(CPACK_DEBIAN_JENTRIX_PACKAGE_SECTION science)
# Every edition installs the same programs: a virtual package lets one replace another.
set(CPACK_DEBIAN_JENTRIX_PACKAGE_PROVIDES jentrix-edition)
set(CPACK_DEBIAN_JENTRIX_PACKAGE_CONFLICTS jentrix-edition)
set(CPACK_DEBIAN_JENTRIX_PACKAGE_REPLACES jentrix-edition)
# The reports ask for Arial, whose metrics Liberation Sans gives. The register's SQL drivers are
# plugins, which the library scan does not see: SQLite always, PostgreSQL for a shared register.
set(CPACK_DEBIAN_JENTRIX_PACKAGE_DEPENDS "fonts-liberation2, libqt6sql6-sqlite")
set(CPACK_DEBIAN_JENTRIX_PACKAGE_RECOMMENDS "libqt6sql6-psql")
set(CPACK_COMPONENT_JENTRIX_DESCRIPTION
"hand-arm and whole-body vibration exposure (${JENTRIX_EDITION_APP_NAME})
${JENTRIX_EDITION_APP_NAME} downloads the logs of hand-held vibration meters over a
serial link, keeps them in .cd3, .cd5 and .cd8 data files and works out daily
exposure figures, tables, charts and printed reports. Includes jentrix-cli and
the meter simulator jentrix-meter-sim.")

set(CPACK_DEBIAN_KINTEREL_PACKAGE_NAME kinterel)
set(CPACK_DEBIAN_KINTEREL_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_KINTEREL_DESCRIPTION
"meter-link component over SPI through FTDI adapters
libKinterel.so, a COM-style in-process server that talks to a vibration meter
over SPI through an FTCSPI adapter library (libFTCSPI.so over libftdi1, and a
scripted one), with kinterel-host, the headers in /usr/include/kinterel and the
COM runtime for hosts.")
# Its libraries are in the linker's folders: dpkg runs ldconfig through this trigger.
file(WRITE ${CMAKE_BINARY_DIR}/packaging/kinterel/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_KINTEREL_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/kinterel/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

# Each package's machine-readable copyright file and its changelog, in its documentation folder.
string(TIMESTAMP COPYRIGHT_YEAR "%Y" UTC)
string(TIMESTAMP CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(doc_packages ${JENTRIX_PACKAGE_NAME} jentrix)
if(TARGET Kinterel)
  list(APPEND doc_packages kinterel kinterel)
endif()
while(doc_packages)
  list(POP_FRONT doc_packages CHANGELOG_PACKAGE component)
  set(COPYRIGHT_NAME ${CHANGELOG_PACKAGE})
  set(doc ${CMAKE_BINARY_DIR}/packaging/${CHANGELOG_PACKAGE})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${doc}/copyright @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${doc}/changelog @ONLY)
  execute_process(COMMAND gzip -9nf ${doc}/changelog RESULT_VARIABLE gzip_status)
  if(NOT gzip_status EQUAL 0)
    message(FATAL_ERROR "gzip of ${doc}/changelog failed")
  endif()
  install(FILES ${doc}/copyright ${doc}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CHANGELOG_PACKAGE} COMPONENT ${component})
endwhile()

include(CPack)
