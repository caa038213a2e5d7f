# Run by cmake --install: the desktop entry names the installed editor and its
# icon by absolute path, which only the install step knows.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

# The Exec value is quoted, so ", `, $ and \ take a backslash; then every
# backslash of the value is doubled, and a % is written %%.
set(exec "${prefix}/DravelEditor")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(DESKTOP_EXEC "\"${exec}\"")

set(icon "${prefix}/DravelEditor.png")
string(REPLACE "\\" "\\\\" DESKTOP_ICON "${icon}")

configure_file("${CMAKE_CURRENT_LIST_DIR}/DravelEditor.desktop.in"
               "$ENV{DESTDIR}${prefix}/DravelEditor.desktop" @ONLY)
message(STATUS "Installing: $ENV{DESTDIR}${prefix}/DravelEditor.desktop")
