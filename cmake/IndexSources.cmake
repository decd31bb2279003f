# The source index beside a program, which the developer tools' source locator reads to open the
# file of a unit, of a class or of what a unit includes.
#
# orv_index_sources(<target>)
#   After each link of <target>, writes <program>.sources beside it (IndexSources.py): every unit
#   of the folders of ORV_DOSSIERS (a .cpp file and its header) with its absolute path, the classes
#   each header declares, and per unit the units its header and its source include.

find_program(ORV_PYTHON_INDEX python3 REQUIRED)

function(orv_index_sources target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${ORV_PYTHON_INDEX} ${CMAKE_SOURCE_DIR}/cmake/IndexSources.py
            $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.sources ${CMAKE_SOURCE_DIR} ${ORV_DOSSIERS}
    COMMENT "Source index of ${target}"
    VERBATIM)
endfunction()
