# Sets the package code of the Windows installer, which Windows Installer takes as the identity of
# one installer file: two installers with different contents must never share it (Windows would
# take one for the other from its cache on a repair or a reinstall). It is a name-based UUID of the
# contents that went in, so that two builds of the same files still give the same installer.
#   cmake -DMSI=... -DFILES=FOLDER -DNAMESPACE=UUID -DTITLE=... -DAUTHOR=... -DMSIBUILD=...
#         [-DFAKETIME=... -DRELEASE_TIME="YYYY-MM-DD hh:mm:ss"] -P MsiPackageCode.cmake
# FILES is the folder of everything that wixl read (the authoring, the programs, the texts and the
# icon); with FAKETIME, msibuild runs at the release's time (UTC), as wixl did.
file(GLOB names RELATIVE "${FILES}" "${FILES}/*")
list(SORT names)
set(contents "")
foreach(name IN LISTS names)
  file(SHA256 "${FILES}/${name}" hash)
  string(APPEND contents "${name} ${hash}\n")
endforeach()
string(UUID code NAMESPACE "${NAMESPACE}" NAME "package ${contents}" TYPE SHA1 UPPER)
set(prefix "")
if(FAKETIME)
  set(prefix ${CMAKE_COMMAND} -E env TZ=UTC NO_FAKE_STAT=1 ${FAKETIME} ${RELEASE_TIME})
endif()
# The summary's platform and language, one value with a semicolon in it.
set(template "x64;1033")
execute_process(COMMAND ${prefix} "${MSIBUILD}" "${MSI}" -s "${TITLE}" "${AUTHOR}" "${template}" "{${code}}"
                COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "The installer's package code: {${code}}")
