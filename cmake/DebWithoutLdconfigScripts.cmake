# Run by cpack once the Debian package is made (CPACK_POST_BUILD_SCRIPTS, cmake/Packaging.cmake).
#
# CPack gives a package postinst and postrm scripts that call ldconfig whenever a shared library lies in
# a folder below /usr/lib, a program's private folder included. The libraries of this package
# (/usr/lib/tarnsize) are private: the programs find them by their RUNPATH ($ORIGIN) and by path, never
# through the loader's cache, so ldconfig has nothing to do for them, by script or by trigger. The
# package is packed again without the two scripts; every other file stays as CPack made it.
foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT _deb MATCHES "\\.deb$")
    continue()
  endif()
  set(_tree "${_deb}.unpacked")
  file(REMOVE_RECURSE "${_tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${_deb}" "${_tree}" COMMAND_ERROR_IS_FATAL ANY)
  foreach(_script postinst postrm)
    if(EXISTS "${_tree}/DEBIAN/${_script}")
      file(READ "${_tree}/DEBIAN/${_script}" _text)
      # Only CPack's own script (ldconfig alone) is dropped; a script with more to do is kept.
      string(REGEX REPLACE "#![^\n]*\n|set -e\n|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n|[ \t]*ldconfig\n|fi\n|[ \t\n]" "" _rest "${_text}")
      if(_rest STREQUAL "")
        file(REMOVE "${_tree}/DEBIAN/${_script}")
      endif()
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${_tree}" "${_deb}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${_tree}")
endforeach()
