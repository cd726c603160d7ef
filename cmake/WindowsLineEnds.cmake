# Copies a text file with Windows line ends, which Notepad before Windows 10 needs:
# cmake -DFROM=FILE -DTO=FILE -P WindowsLineEnds.cmake
file (READ "${FROM}" text)
string (REPLACE "\r\n" "\n" text "${text}")
string (REPLACE "\n" "\r\n" text "${text}")
file (WRITE "${TO}" "${text}")
