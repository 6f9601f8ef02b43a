# Runs the H2O request sweep and compares the SHA-256 of its output with the
# stored one: any result of water_properties that moves by a bit fails here.
# After a change that moves results on purpose, compare the sweep's output
# with that of the build before it (bench/README.md) and store the new hash.
#
# glibc picks its exp, log and pow by processor: the versions for processors
# with FMA round the last bit differently now and then. The sweep runs on the
# plain versions, which every x86-64 processor (and the WebAssembly build) has,
# so the stored hash holds on any machine.
execute_process(COMMAND ${CMAKE_COMMAND} -E env GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA ${SWEEP}
                OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "water_sweep ended with status ${status}")
endif()
file(SHA256 ${OUTPUT} actual)
file(READ ${EXPECTED_FILE} expected)
string(STRIP "${expected}" expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "the H2O sweep changed: SHA-256 ${actual}, stored ${expected} (${OUTPUT})")
endif()
