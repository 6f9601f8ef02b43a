# Fails when the committed database differs from the one generated from the
# species table (cmake -DGENERATED=... -DCOMMITTED=... -P compare_database.cmake).
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GENERATED} ${COMMITTED} RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "${COMMITTED} does not match species.csv; regenerate it with\n"
                      "  tavirkon-mkdb data/species.csv data/kovadata.dat")
endif()
