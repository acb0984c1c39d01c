# Run by cpack in the staging folder: strip the program and its keeper as Debian's own packages
# are stripped, without the debugging symbols and the compiler's notes.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/libexec/tabwright/*")
foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_TABWRIGHT_STRIP}" --remove-section=.comment --remove-section=.note
                            --strip-unneeded "${program}"
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
