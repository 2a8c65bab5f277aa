# Run by ctest as `cmake -P`: the core's folders are rooms stacked base < geometry < formats <
# cli, and each compiles with its own headers and those below it. A header of its own or of a
# lower folder is found; one of a higher folder is not, so the build fails where a lower folder
# includes a higher one.
#   -DCXX=<compiler> -DSCRATCH=<folder> -DINCLUDES_<folder>=<dirs joined by |> for each folder
cmake_minimum_required(VERSION 3.25)

# folder, header, and whether that folder's code can include it
set(cases
  "base|Failure.h|found"
  "base|PageCalculation.h|missing"
  "base|Format.h|missing"
  "geometry|Failure.h|found"
  "geometry|PageCalculation.h|found"
  "geometry|Format.h|missing"
  "geometry|CommandLine.h|missing"
  "formats|PageCalculation.h|found"
  "formats|Format.h|found"
  "formats|CommandLine.h|missing"
  "cli|Format.h|found"
  "cli|CommandLine.h|found"
  "cli|TextSetter.h|missing"
  "cli|ExportDialog.h|missing"
)

file(MAKE_DIRECTORY "${SCRATCH}")
set(failed "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 folder)
  list(GET case 1 header)
  list(GET case 2 expected)
  string(REPLACE "|" ";" directories "${INCLUDES_${folder}}")
  set(flags "")
  foreach(directory IN LISTS directories)
    list(APPEND flags "-I${directory}")
  endforeach()
  set(probe "${SCRATCH}/${folder}-${header}.cpp")
  file(WRITE "${probe}" "#include \"${header}\"\n")
  execute_process(COMMAND "${CXX}" -std=c++20 -E ${flags} "${probe}" -o /dev/null
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(status EQUAL 0)
    set(seen found)
  elseif(errors MATCHES "${header}: No such file")
    set(seen missing)
  else()
    set(seen "an error (${errors})")
  endif()
  if(NOT seen STREQUAL expected)
    string(APPEND failed "  ${folder} includes ${header}: ${seen}, expected ${expected}\n")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "Include direction broken:\n${failed}")
endif()
list(LENGTH cases count)
message(STATUS "${count} include directions as they should be")
