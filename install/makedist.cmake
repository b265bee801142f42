# Makes the distribution folder: the installer, PACKING.LST and the package's files,
# compressed in the SZDD format where that pays.
#
#   cmake -DDIST_DIR=<out> -DMSCOMPRESS=<mscompress> [-DINSTALLER=<install>]
#         [-DSTRIP=<strip>] [-DCOMPRESS_LIMIT=<bytes>] -DFILES="QUORLIN.EXE=<path>|COMMENTS.TXT=<path>|..."
#         -P makedist.cmake
#
# Every path is a single file: the installer copies no folders. Files larger than
# COMPRESS_LIMIT (0 or unset: no limit) are stored as they are, since mscompress takes
# about a second per megabyte: an unstripped debug program is tens of megabytes.
# With STRIP, the installer loses its symbols and debug information on the way; the
# program arrives stripped already (the dist target strips it into the build tree, so
# that the manifest can name the very file shipped).
cmake_minimum_required(VERSION 3.25)

foreach(var DIST_DIR MSCOMPRESS FILES)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "makedist: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${MSCOMPRESS}")
  message(FATAL_ERROR "makedist: mscompress is needed (Debian package mscompress)")
endif()

string(REPLACE "|" ";" FILES "${FILES}")
set(work "${DIST_DIR}.work")
file(REMOVE_RECURSE "${DIST_DIR}" "${work}")
file(MAKE_DIRECTORY "${DIST_DIR}" "${work}")

if(DEFINED INSTALLER AND NOT "${INSTALLER}" STREQUAL "")
  file(COPY_FILE "${INSTALLER}" "${DIST_DIR}/install")
  if(STRIP)
    execute_process(COMMAND "${STRIP}" "${DIST_DIR}/install" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "makedist: strip failed on the installer")
    endif()
  endif()
  file(CHMOD "${DIST_DIR}/install" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

# Three header lines, which the installer passes over.
set(list "Kelvad QUORLIN for Windows - packing list\n")
string(APPEND list "Each line: the file here, one space, its name in the installation directory.\n")
string(APPEND list "Names ending in _ are compressed (SZDD) and expanded on the way.\n")

foreach(pair IN LISTS FILES)
  string(FIND "${pair}" "=" at)
  string(SUBSTRING "${pair}" 0 ${at} name)
  math(EXPR from "${at} + 1")
  string(SUBSTRING "${pair}" ${from} -1 path)
  if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
    message(FATAL_ERROR "makedist: ${name}: ${path} is not a file")
  endif()

  set(plain "${work}/${name}")
  file(COPY_FILE "${path}" "${plain}")

  # Debian's mscompress corrupts inputs shorter than 16 bytes; those are stored as they
  # are, and so is anything that does not shrink.
  file(SIZE "${plain}" size)
  set(stored "${name}")
  set(compress FALSE)
  if(size GREATER_EQUAL 16 AND (NOT COMPRESS_LIMIT OR size LESS_EQUAL COMPRESS_LIMIT))
    set(compress TRUE)
  endif()
  if(compress)
    execute_process(COMMAND "${MSCOMPRESS}" "${plain}" RESULT_VARIABLE failed)
    if(failed OR NOT EXISTS "${plain}_")
      message(FATAL_ERROR "makedist: mscompress failed on ${name}")
    endif()
    file(SIZE "${plain}_" packed)
    if(packed LESS size)
      # The DOS convention: the last character of the name becomes "_".
      string(REGEX REPLACE ".$" "_" stored "${name}")
    endif()
  endif()
  if(stored STREQUAL name)
    file(COPY_FILE "${plain}" "${DIST_DIR}/${stored}")
  else()
    file(COPY_FILE "${plain}_" "${DIST_DIR}/${stored}")
  endif()
  # The installer gives each file the permissions of its source: programs stay executable.
  if(name MATCHES "\\.EXE$")
    file(CHMOD "${DIST_DIR}/${stored}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${DIST_DIR}/${stored}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  string(APPEND list "${stored} ${name}\n")
endforeach()

file(WRITE "${DIST_DIR}/PACKING.LST" "${list}")
file(REMOVE_RECURSE "${work}")
