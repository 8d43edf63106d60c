# Renders a manual page as a plain text file for Windows: UTF-8 with a byte-order mark, so that
# every Windows editor shows the degree sign, and CR LF line ends. col takes out the overstruck
# letters that stand for bold and underline on a terminal.
#   cmake -DMANDOC=... -DCOL=... -DPAGE=page.1 -DOUTPUT=page.txt -P WindowsText.cmake
set(ENV{LC_ALL} C.UTF-8)
execute_process(COMMAND ${MANDOC} -T utf8 -O width=78 ${PAGE} COMMAND ${COL} -bx
                OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${OUTPUT} "${byte_order_mark}${text}")
