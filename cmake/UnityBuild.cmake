# A check of the unity builds. core/, desktop/ and cli/ compile as unity batches of 8 files, and a file
# added to a library moves the files after it into other batches: two files whose private helpers
# (anonymous namespaces, static functions) share a name compile apart today and clash as soon as they
# meet ("redefinition of ..." in a file nobody touched). Configured with
#   -DTARNSIZE_UNITY_BATCH_SIZE=0
# every target that compiles as unity batches (UNITY_BUILD ON) becomes one batch, so every two of its
# files meet in one translation unit: if that compiles, no batching of the same files can clash
# (scripts/ci-unity-check.sh, run by CI). Left empty, each target keeps the batch size it sets itself.
set(TARNSIZE_UNITY_BATCH_SIZE "" CACHE STRING
    "Unity batch size for every unity-built target (0: one batch a target; empty: the target's own)")

function(_tarnsize_unity_batch_size dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target IN LISTS _targets)
    get_target_property(_unity ${_target} UNITY_BUILD)
    if(_unity)
      set_target_properties(${_target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${TARNSIZE_UNITY_BATCH_SIZE})
      message(STATUS "Unity batch size of ${_target}: ${TARNSIZE_UNITY_BATCH_SIZE}")
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_subdir IN LISTS _subdirs)
    _tarnsize_unity_batch_size(${_subdir})
  endforeach()
endfunction()

if(NOT TARNSIZE_UNITY_BATCH_SIZE STREQUAL "")
  _tarnsize_unity_batch_size(${CMAKE_CURRENT_SOURCE_DIR})
endif()
