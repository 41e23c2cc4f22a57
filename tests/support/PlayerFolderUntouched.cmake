# Runs test cases that start the game's services (the debug log, options.xml) with HOME and
# XDG_DATA_HOME at an empty folder, as a player's would be, and fails when anything appears in it.
#
#   cmake -DFOLDER=<empty folder to make> -DRUNS=<program>#<gtest filter>[#x11]|... -P PlayerFolderUntouched.cmake
#
# Each program runs in its own folder; "x11" runs it under xvfb-run in a real X window.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")

string(REPLACE "|" ";" runs "${RUNS}")
foreach(run IN LISTS runs)
  string(REPLACE "#" ";" fields "${run}")
  list(GET fields 0 program)
  list(GET fields 1 filter)
  list(LENGTH fields fieldCount)
  set(display)
  set(driver SDL_VIDEODRIVER=dummy)
  if(fieldCount GREATER 2)
    set(display xvfb-run -a -s "-screen 0 1280x1024x24")
    set(driver SDL_VIDEODRIVER=x11)
  endif()
  get_filename_component(programFolder "${program}" DIRECTORY)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_CONFIG_HOME --unset=XDG_CACHE_HOME
            HOME=${FOLDER} XDG_DATA_HOME=${FOLDER}/.local/share ${driver} SDL_RENDER_DRIVER=software
            SDL_AUDIODRIVER=dummy ${display} ${program} --gtest_filter=${filter}
    WORKING_DIRECTORY "${programFolder}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${program} --gtest_filter=${filter} failed (${result}):\n${output}")
  endif()
  file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${FOLDER}" "${FOLDER}/*")
  if(left)
    list(JOIN left "\n  " leftLines)
    message(FATAL_ERROR "${program} --gtest_filter=${filter} wrote into the player's folder ${FOLDER}:\n  ${leftLines}")
  endif()
  message(STATUS "${filter}: the folder stays empty")
endforeach()
file(REMOVE_RECURSE "${FOLDER}")
