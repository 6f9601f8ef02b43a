# Fails when a committed database differs from the one generated from the
# species tables (cmake -DGENERATED=... -DCOMMITTED=... -DREMAKE=... -P compare_database.cmake).
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GENERATED} ${COMMITTED} RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "${COMMITTED} does not match its species tables; regenerate it with\n"
                      "  ${REMAKE}")
endif()
