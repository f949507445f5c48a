# Starts the client once, headless, against an address where nothing
# answers, and passes when it paints its first window, reports the frame it
# settled in and ends by itself with no warning that its application was
# made off Qt's main thread.
# Extra environment for the client in ENV (a list of NAME=VALUE).
#   cmake -DCLIENT=<morlan_client> -DHOME_DIR=<dir> [-DENV=...] -P client_start.cmake
file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env
    HOME=${HOME_DIR} XDG_CONFIG_HOME=${HOME_DIR}/.config XDG_DATA_HOME=${HOME_DIR}/.local/share
    XDG_CACHE_HOME=${HOME_DIR}/.cache XDG_STATE_HOME=${HOME_DIR}/.local/state
    QT_QPA_PLATFORM=offscreen MORLAN_STARTUP_PROBE=1 ${ENV}
    "${CLIENT}" --endpoint 127.0.0.1:1
  TIMEOUT 120
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
file(REMOVE_RECURSE "${HOME_DIR}")
if(NOT result EQUAL 0 OR NOT out MATCHES "first painted window" OR NOT out MATCHES "settled window"
   OR err MATCHES "main\\(\\) thread")
  message(FATAL_ERROR "the client did not start cleanly (${result}):\n${out}\n${err}")
endif()
