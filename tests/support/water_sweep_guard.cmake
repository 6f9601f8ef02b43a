# Runs the H2O request sweep and compares the SHA-256 of its output with the
# stored one: any result of water_properties that moves by a bit fails here.
# After a change that moves results on purpose, compare the sweep's output
# with that of the build before it (bench/README.md) and store the new hash
# and reference.
#
# glibc picks its exp, log and pow by processor: the versions for processors
# with FMA round the last bit differently now and then. The sweep runs on the
# plain versions, which every x86-64 processor (and the WebAssembly build) has,
# so the stored hash holds on any machine.
#
# The hash is the guard. When it fails, the output is compared with the stored
# reference (REFERENCE, the sweep's output in a .tar.xz) by DIFF, which names
# the first request and slot that moved. Without SWEEP, OUTPUT is taken as the
# sweep's output as it stands.
if(DEFINED SWEEP)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA ${SWEEP}
                  OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "water_sweep ended with status ${status}")
  endif()
endif()
file(SHA256 ${OUTPUT} actual)
file(READ ${EXPECTED_FILE} expected)
string(STRIP "${expected}" expected)
if(actual STREQUAL expected)
  return()
endif()

set(failure "the H2O sweep changed: SHA-256 ${actual}, stored ${expected} (${OUTPUT})")
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
set(unpacked ${output_dir}/water_sweep_reference)
file(REMOVE_RECURSE ${unpacked})
file(ARCHIVE_EXTRACT INPUT ${REFERENCE} DESTINATION ${unpacked})
file(GLOB stored ${unpacked}/*)
list(LENGTH stored files)
if(NOT files EQUAL 1)
  message(FATAL_ERROR "${failure}\n${REFERENCE} holds ${files} files, not the sweep's output alone")
endif()
file(SHA256 ${stored} reference_hash)
if(NOT reference_hash STREQUAL expected)
  string(APPEND failure "\n(the reference ${REFERENCE} is not the output of the stored hash: "
         "SHA-256 ${reference_hash}; store both together)")
endif()
execute_process(COMMAND ${DIFF} ${stored} ${OUTPUT} OUTPUT_VARIABLE where ERROR_VARIABLE where
                RESULT_VARIABLE diff_status)
# Unwrapped, so that a request's words stay on one line.
message(NOTICE "${failure}\n${where}")
message(FATAL_ERROR "the H2O sweep changed (above: the first request and slot that moved)")
