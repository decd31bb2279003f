# Fails when one of PROGRAMMES ("|"-separated) loads a Qt library: the headless
# programs must run on a machine without Qt.
string(REPLACE "|" ";" programmes "${PROGRAMMES}")
foreach(programme IN LISTS programmes)
  execute_process(COMMAND ldd ${programme} OUTPUT_VARIABLE dependances RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "ldd ${programme} a échoué (${code})")
  endif()
  if(dependances MATCHES "libQt[0-9]*[A-Za-z]*\\.so")
    message(FATAL_ERROR "${programme} charge une bibliothèque Qt :\n${dependances}")
  endif()
  message(STATUS "sans Qt : ${programme}")
endforeach()
