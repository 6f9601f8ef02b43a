# The sweep guard fed outputs made from the stored reference: as stored it
# passes; with slots changed, or a request lost, it fails and names the first
# request and slot that moved, with the stored and the current value.
file(REMOVE_RECURSE ${WORK})
file(ARCHIVE_EXTRACT INPUT ${REFERENCE} DESTINATION ${WORK}/reference)
file(GLOB stored_file ${WORK}/reference/*)
file(READ ${stored_file} stored)
string(LENGTH "${stored}" size)

# The first full request line (77 words: not a STOP or order-mismatch line)
# that starts after byte OFFSET: LINE_START, LINE_LENGTH, LINE (its words).
function(line_after offset)
  set(words "")
  list(LENGTH words count)
  while(NOT count EQUAL 77)
    string(SUBSTRING "${stored}" ${offset} 20000 tail)
    string(FIND "${tail}" "\n" newline)
    math(EXPR start "${offset} + ${newline} + 1")
    string(SUBSTRING "${stored}" ${start} 20000 tail)
    string(FIND "${tail}" "\n" length)
    string(SUBSTRING "${tail}" 0 ${length} line)
    string(REPLACE " " ";" words "${line}")
    list(LENGTH words count)
    set(offset ${start})
  endwhile()
  set(LINE_START ${start} PARENT_SCOPE)
  set(LINE_LENGTH ${length} PARENT_SCOPE)
  set(LINE "${words}" PARENT_SCOPE)
endfunction()

# Word K of the line with its last hexadecimal digit moved by one.
function(moved words k out)
  list(GET words ${k} word)
  string(REGEX MATCH "^(.*)([0-9a-f])(p[-+][0-9]+)$" _ "${word}")
  if(CMAKE_MATCH_2 STREQUAL "0")
    set(digit 1)
  else()
    set(digit 0)
  endif()
  list(REMOVE_AT words ${k})
  list(INSERT words ${k} "${CMAKE_MATCH_1}${digit}${CMAKE_MATCH_3}")
  string(REPLACE ";" " " line "${words}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

function(request_text words out)
  list(SUBLIST words 0 16 request)
  string(REPLACE ";" " " request "${request}")
  set(${out} "${request}" PARENT_SCOPE)
endfunction()

# Runs the guard on TEXT; it must fail with every one of the expected pieces.
function(expect_named name text)
  set(output ${WORK}/${name}/water_sweep.txt)
  file(WRITE ${output} "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DEXPECTED_FILE=${EXPECTED_FILE}
                          -DREFERENCE=${REFERENCE} -DDIFF=${DIFF} -P ${GUARD}
                  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(status EQUAL 0)
    message(SEND_ERROR "${name}: the guard passed a changed sweep")
    set_property(GLOBAL PROPERTY guard_test_failed TRUE)
  endif()
  foreach(piece IN LISTS ARGN)
    string(FIND "${said}" "${piece}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${name}: the guard does not say \"${piece}\":\n${said}")
      set_property(GLOBAL PROPERTY guard_test_failed TRUE)
    endif()
  endforeach()
endfunction()

# As stored: the reference is the output of the stored hash.
execute_process(COMMAND ${CMAKE_COMMAND} -DOUTPUT=${stored_file} -DEXPECTED_FILE=${EXPECTED_FILE}
                        -DREFERENCE=${REFERENCE} -DDIFF=${DIFF} -P ${GUARD}
                RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT status EQUAL 0)
  message(SEND_ERROR "the guard refuses the stored reference itself:\n${said}")
  set_property(GLOBAL PROPERTY guard_test_failed TRUE)
endif()

# One property slot changed half-way through: props[13] is word 44.
math(EXPR middle "${size} / 2")
line_after(${middle})
set(first_start ${LINE_START})
set(first_length ${LINE_LENGTH})
set(first_words "${LINE}")
request_text("${first_words}" first_request)
list(GET first_words 44 first_value)
moved("${first_words}" 44 first_line)
string(SUBSTRING "${stored}" 0 ${first_start} before)
math(EXPR after_start "${first_start} + ${first_length}")
string(SUBSTRING "${stored}" ${after_start} -1 after)
expect_named(one_slot "${before}${first_line}${after}"
             "request ${first_request}" "first slot that moved: props[13] (Cp of phase group 2)"
             "stored:  ${first_value}")

# Two lines changed: the earlier is named, with the first slot moved in it
# (state[0], word 27, before props[13] of the same line).
math(EXPR later "${size} * 3 / 4")
line_after(${later})
moved("${LINE}" 30 later_line)
moved("${first_words}" 27 earlier_words)
string(REPLACE " " ";" earlier_words "${earlier_words}")
moved("${earlier_words}" 44 earlier_line)
math(EXPR gap_start "${first_start} + ${first_length}")
math(EXPR gap_length "${LINE_START} - ${gap_start}")
string(SUBSTRING "${stored}" ${gap_start} ${gap_length} gap)
math(EXPR rest_start "${LINE_START} + ${LINE_LENGTH}")
string(SUBSTRING "${stored}" ${rest_start} -1 rest)
expect_named(two_lines "${before}${earlier_line}${gap}${later_line}${rest}"
             "request ${first_request}" "first slot that moved: state[0] (T)")

# The sweep stops early: the first request it lost is named.
expect_named(cut_short "${before}" "the sweep ends there; the stored one goes on with request ${first_request}")

# The outputs are kept for a look when something failed, else removed (about
# 200 MB).
get_property(failed GLOBAL PROPERTY guard_test_failed)
if(NOT failed)
  file(REMOVE_RECURSE ${WORK})
endif()
