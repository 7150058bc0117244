# Test of the unity check (cmake/UnityBuild.cmake) on a library of two files with one private name:
# built in batches of one file it compiles; as one batch (TARNSIZE_UNITY_BATCH_SIZE=0) the build fails
# with the clash named.
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P UnityCheckFixture.cmake
set(_fixture ${SOURCE_DIR}/tests/unity/data/clash)
foreach(_size 1 0)
  set(_build ${WORK_DIR}/batch-${_size})
  file(REMOVE_RECURSE ${_build})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${_fixture} -B ${_build} -G Ninja -DTARNSIZE_SOURCE_DIR=${SOURCE_DIR}
                          -DTARNSIZE_UNITY_BATCH_SIZE=${_size}
                  RESULT_VARIABLE _configured OUTPUT_QUIET ERROR_VARIABLE _errors)
  if(NOT _configured EQUAL 0)
    message(FATAL_ERROR "the fixture does not configure: ${_errors}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${_build} RESULT_VARIABLE _built OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(_size EQUAL 1 AND NOT _built EQUAL 0)
    message(FATAL_ERROR "the fixture's files do not compile apart:\n${_out}${_err}")
  endif()
  if(_size EQUAL 0)
    if(_built EQUAL 0)
      message(FATAL_ERROR "one batch compiled two files that share the private name Failed()")
    endif()
    if(NOT "${_out}${_err}" MATCHES "redefinition of [^\n]*Failed")
      message(FATAL_ERROR "one batch failed, but not on the clash:\n${_out}${_err}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "unity check: the files compile in batches of one and clash in one batch (redefinition of Failed)")
