# What a test on a display server of its own (its own Xvfb, Weston, sway or
# KWin, started by its script) still takes from the environment ctest runs in:
# on a desktop, the user's Wayland display, session bus and accessibility bus,
# and the user's home, which compositors and clipboard managers write to. Each
# such test gets none of them, and a home of its own in the build tree; with
# its own server, bus and home it shares nothing with the other tests or the
# user's session, so ctest may run it beside anything. What is still shared
# is declared where the test is: the processors (RUN_SERIAL).
function(tabwright_own_session)
    foreach(test IN LISTS ARGN)
        set(home ${CMAKE_BINARY_DIR}/tests/home/${test})
        file(MAKE_DIRECTORY ${home})
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
            WAYLAND_DISPLAY=unset: WAYLAND_SOCKET=unset: DBUS_SESSION_BUS_ADDRESS=unset: AT_SPI_BUS_ADDRESS=unset:
            XDG_CONFIG_HOME=unset: XDG_CACHE_HOME=unset: XDG_DATA_HOME=unset: XDG_STATE_HOME=unset:
            HOME=set:${home})
    endforeach()
endfunction()
