# cmake -DCLI=... -DINSTALL_DIR=... -DPROJECT_FILE=... -DWORK_DIR=... -DOUTPUT=... -P RunSample.cmake
# Sizes the sample project with the command-line program and keeps its JSON result for the documents'
# worked example. Fails the build when the run fails.
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=TARNSIZE_HOME
          ${CLI} size ${PROJECT_FILE} --json --install-dir ${INSTALL_DIR} --work-dir ${WORK_DIR}
  OUTPUT_FILE ${OUTPUT}.part
  ERROR_VARIABLE _errors
  RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "The sample project's run failed (${_status}): ${_errors}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
