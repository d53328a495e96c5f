# Runs part PART (1 to PARTS) of the QtTest program PROGRAM, so that CTest
# can run the parts of a long test side by side:
#   cmake -DPROGRAM=<program> -DPART=<k> -DPARTS=<n> -P testpart.cmake
# The program lists its data rows (-datatags); part k runs the k-th of every
# n of them, so every row runs in exactly one part and a row added later
# needs no list here. A function without rows, or with a row name that is
# empty, repeated or holds a ";", is one unit and runs whole.
cmake_minimum_required(VERSION 3.16)

execute_process(COMMAND ${PROGRAM} -datatags
                OUTPUT_VARIABLE listing
                RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} -datatags failed (${listed})")
endif()

# Rows as "function:tag", in the order the program runs them.
string(REPLACE ";" "<semicolon>" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(slots)
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[^ ]+ ([^ ]+)( (.*))?$")
        continue()
    endif()
    set(slot ${CMAKE_MATCH_1})
    set(tagged "${CMAKE_MATCH_2}")
    set(tag "${CMAKE_MATCH_3}")
    if(NOT slot IN_LIST slots)
        list(APPEND slots ${slot})
        set(rows_${slot})
        set(whole_${slot} FALSE)
    endif()
    if(tagged STREQUAL "" OR tag STREQUAL "" OR tag MATCHES "<semicolon>"
       OR "${slot}:${tag}" IN_LIST rows_${slot})
        set(whole_${slot} TRUE)
    else()
        list(APPEND rows_${slot} "${slot}:${tag}")
    endif()
endforeach()

set(units)
foreach(slot IN LISTS slots)
    if(whole_${slot})
        list(APPEND units ${slot})
    else()
        list(APPEND units ${rows_${slot}})
    endif()
endforeach()

set(mine)
set(index 0)
foreach(unit IN LISTS units)
    math(EXPR share "${index} % ${PARTS} + 1")
    if(share EQUAL PART)
        list(APPEND mine "${unit}")
    endif()
    math(EXPR index "${index} + 1")
endforeach()
if(NOT mine)
    message(STATUS "part ${PART} of ${PARTS}: no rows")
    return()
endif()

execute_process(COMMAND ${PROGRAM} ${mine} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "part ${PART} of ${PARTS} failed (${result})")
endif()
