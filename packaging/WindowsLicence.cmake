# Writes the licence of the Windows zip: the program's own notice, then the notices of what is
# linked into it, with CR LF line ends.
#   cmake -DOUTPUT=LICENSE.txt -DNOTICE="notice.txt;more.txt" -DTHIRD_PARTY="a;b;c" -P WindowsLicence.cmake
set(text "")
foreach(file ${NOTICE})
  file(READ ${file} part)
  string(APPEND text "${part}")
endforeach()
foreach(file ${THIRD_PARTY})
  file(READ ${file} part)
  string(APPEND text "\n\n==============================================================================\n"
         "${file} (from the Debian package that built it)\n\n${part}")
endforeach()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
