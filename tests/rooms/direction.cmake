# Fails when a room of the code reaches what it must not: run with ROOM set to
# a folder of the project and TOP to the project's top; LINKS names the file
# the room's target wrote its link libraries to, where the room has a rule on them.
#
#   composer, checker
#             no windowing toolkit at all, in its includes or its links
#   window    no X11 or Wayland: headers, libraries, Qt's native interfaces, a
#             window id, the display's environment variables, or a native key
#             code read (a key event's native fields may only be passed on, as
#             arguments, for Qt's shortcut matching); of desktop/ only its face,
#             desktop.h (only desktop/ asks which platform runs)
#   reader, desktop
#             nothing of window/: they serve it and never reach back into it
set(includes "")
set(text "")
set(links "")
set(fewest 1)
if(ROOM STREQUAL "composer" OR ROOM STREQUAL "checker")
    set(includes "[<\"](Q[A-Za-z]|qt|gtk|gdk|X11/|wx/)")
    set(links "Qt|qt6|Qt6|gtk|X11")
    set(fewest 5)
elseif(ROOM STREQUAL "window")
    # Every header of desktop/ but its face, by name or by path.
    file(GLOB_RECURSE desktop_headers RELATIVE ${TOP}/desktop ${TOP}/desktop/*.h)
    list(REMOVE_ITEM desktop_headers desktop.h)
    list(TRANSFORM desktop_headers REPLACE "^.*/" "")
    list(TRANSFORM desktop_headers REPLACE "\\." "\\\\.")
    list(JOIN desktop_headers "|" names)
    set(includes "[<\"](xcb/|X11/|wayland-|qpa/)|[<\"](.*/)?desktop/|[<\"](${names})[>\"]")
    set(text "QNativeInterface|nativeInterface|platformName|QX11|winId"
             "|(getenv|qEnvironmentVariable[A-Za-z]*)[ \t]*\\([^)]*(DISPLAY|WAYLAND|XDG_SESSION|XAUTHORITY|QT_QPA_PLATFORM)"
             "|native(ScanCode|VirtualKey|Modifiers)[ \t]*\\([ \t]*\\)[ \t]*([^, \t]|$)")
    string(JOIN "" text ${text})
    set(links "xcb|XCB|X11|wayland|WAYLAND|xhelpers")
    set(fewest 10)
elseif(ROOM STREQUAL "reader" OR ROOM STREQUAL "desktop")
    # Any header of window/, by name or by path.
    file(GLOB window_headers RELATIVE ${TOP}/window ${TOP}/window/*.h)
    list(TRANSFORM window_headers REPLACE "\\." "\\\\.")
    list(JOIN window_headers "|" names)
    set(includes "[<\"](.*/)?window/|[<\"](${names})[>\"]")
    set(fewest 3)
else()
    message(FATAL_ERROR "no rule for the room '${ROOM}'")
endif()

file(GLOB_RECURSE files ${TOP}/${ROOM}/*.h ${TOP}/${ROOM}/*.cpp)
foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "${includes}")
            message(FATAL_ERROR "${f} must not include this in ${ROOM}/: ${line}")
        endif()
    endforeach()
    if(text)
        file(STRINGS ${f} lines REGEX "${text}")
        foreach(line IN LISTS lines)
            message(FATAL_ERROR "${f} asks the platform itself, which only desktop/ does: ${line}")
        endforeach()
    endif()
endforeach()
if(links)
    file(READ ${LINKS} linked)
    if(linked MATCHES "${links}")
        message(FATAL_ERROR "the ${ROOM} target links what it must not: ${linked}")
    endif()
endif()
list(LENGTH files count)
if(count LESS fewest)
    message(FATAL_ERROR "found only ${count} sources in ${TOP}/${ROOM}")
endif()
