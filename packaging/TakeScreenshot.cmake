# Plays the scripted formation battle in the program and keeps its last frame as OUTPUT, unless
# OUTPUT is already newer than the program and the script. Under Xvfb where xvfb-run is installed,
# else through EGL with no X server. Progress goes to a fresh folder beside OUTPUT, so the battle is
# level 1's and nobody's saved game is touched.
#   cmake -DPROGRAM=... -DSCRIPT=... -DOUTPUT=... -DFRAMES=... -P TakeScreenshot.cmake
if(EXISTS "${OUTPUT}" AND NOT "${PROGRAM}" IS_NEWER_THAN "${OUTPUT}"
   AND NOT "${SCRIPT}" IS_NEWER_THAN "${OUTPUT}")
  return()
endif()

get_filename_component(dir "${OUTPUT}" DIRECTORY)
set(data "${dir}/progress")
file(REMOVE_RECURSE "${data}")
file(MAKE_DIRECTORY "${dir}")
set(args play --scene Game --window 1280x720 --frames ${FRAMES} --script "${SCRIPT}"
    --screenshot "${OUTPUT}.new" --data-dir "${data}")

set(failed 1)
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  execute_process(COMMAND "${XVFB_RUN}" -a -s "-screen 0 1600x1000x24" "${PROGRAM}" ${args}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
endif()
if(failed)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=offscreen "${PROGRAM}" ${args}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
endif()
file(REMOVE_RECURSE "${data}")
if(failed OR NOT EXISTS "${OUTPUT}.new")
  message(FATAL_ERROR "battlestrip: the screenshot run failed (${failed}):\n${log}")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
message(STATUS "Screenshot: ${OUTPUT}")
