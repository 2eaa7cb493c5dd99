# Runs the kpx command as a CTest case: cmake -DKPX=<kpx> -DARGS=<;-list> -DEXPECT=<regex>
#   [-DDATA=<dir>] [-DRUNS_BEFORE=<n>] -P RunKpx.cmake
# With DATA, the progress store starts empty and the same command runs RUNS_BEFORE times first
# (a relaunch on the store they left). The checked run must exit 0, print a line matching EXPECT
# and show no JNI warning of the JVM (-Xcheck:jni prints them and goes on).
set(args ${ARGS})
if(DEFINED DATA)
  file(REMOVE_RECURSE ${DATA})
  file(MAKE_DIRECTORY ${DATA})
  list(APPEND args --data ${DATA})
endif()
if(NOT DEFINED RUNS_BEFORE)
  set(RUNS_BEFORE 0)
endif()
foreach(run RANGE ${RUNS_BEFORE})
  execute_process(COMMAND ${KPX} ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "kpx ${args} exited with ${code}\n${out}\n${err}")
  endif()
  if(out MATCHES "WARNING in native method|JNI local refs|FATAL ERROR" OR err MATCHES "WARNING in native method|FATAL ERROR")
    message(FATAL_ERROR "JNI warning from kpx ${args}\n${out}\n${err}")
  endif()
endforeach()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "kpx ${args}: no line matches ${EXPECT}\n${out}")
endif()
message(STATUS "${out}")
