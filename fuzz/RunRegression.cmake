# The regression pass of one fuzz target (CTest test fuzz_NAME): every input of its corpus
# once, then RUNS mutations from a fixed seed, so that a run is the same every time. New
# inputs go to WORK, emptied first; the corpus folders are only read.
#   cmake -DFUZZER=... -DRUNS=n -DTIMEOUT=s -DWORK=dir -DCORPUS=dir;dir... -P RunRegression.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/new ${WORK}/crashes)
set(existing)
foreach(dir IN LISTS CORPUS)
  if(IS_DIRECTORY ${dir})
    list(APPEND existing ${dir})
  endif()
endforeach()
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -timeout=${TIMEOUT} -print_final_stats=1
          -artifact_prefix=${WORK}/crashes/ ${WORK}/new ${existing}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB kept ${WORK}/crashes/*)
  message(FATAL_ERROR "${FUZZER} broke a rule (exit ${result}); the input: ${kept}\n"
                      "replay: ${FUZZER} <input>   (STYLORA_FUZZ_LOG=1 shows the log)")
endif()
