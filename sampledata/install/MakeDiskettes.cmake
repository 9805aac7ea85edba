# Writes the release diskette image VOL001 and the boot diskette image BOOT from their text
# sources: cmake -DSOURCE=<this folder> -DOUTPUT=<image folder> -DBASE_LISTING=<KVYLSC.txt>
#                -DCONTROL_WRITER=<MakeControlFile.cmake> -P MakeDiskettes.cmake
# Text files get DOS line ends (CR LF). The two system control templates are the demo
# workstation's control file with the fields of YLSC.txt replaced.
cmake_minimum_required(VERSION 3.20)

set(text_files VOL001/INSTSPEC.DAT VOL001/YLVOL001 VOL001/VORNA.BTP VOL001/VO.BTP
               BOOT/CONFIG.SYS BOOT/COMMAND.COM BOOT/MODE.COM)
foreach(name IN LISTS text_files)
  file(READ "${SOURCE}/${name}" content)
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE "${OUTPUT}/${name}" "${content}")
endforeach()

# The field lines of a listing (comments and blank lines left out); fields collects the numbers.
function(field_lines listing out_lines out_fields)
  file(STRINGS "${listing}" lines)
  set(kept "")
  set(numbers "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*([0-9]+)[ \t]+\"")
      list(APPEND kept "${line}")
      list(APPEND numbers "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out_lines} "${kept}" PARENT_SCOPE)
  set(${out_fields} "${numbers}" PARENT_SCOPE)
endfunction()

field_lines("${BASE_LISTING}" base_lines base_fields)
field_lines("${SOURCE}/YLSC.txt" overlay_lines overlay_fields)
set(merged "")
foreach(line IN LISTS base_lines)
  string(REGEX MATCH "[0-9]+" field "${line}")
  list(FIND overlay_fields "${field}" replaced)
  if(replaced EQUAL -1)
    string(APPEND merged "${line}\n")
  endif()
endforeach()
foreach(line IN LISTS overlay_lines)
  string(APPEND merged "${line}\n")
endforeach()
set(listing "${OUTPUT}/YLSC.listing")
file(WRITE "${listing}" "${merged}")

foreach(name KVYLSCNW KVYLSCTL)
  execute_process(COMMAND ${CMAKE_COMMAND} -DLISTING=${listing} -DOUTPUT=${OUTPUT}/VOL001/${name}
                          -P ${CONTROL_WRITER} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the template ${name} could not be written")
  endif()
endforeach()
