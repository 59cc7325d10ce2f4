# Sets the environment variables given in ENVS as k=v pairs separated by "|" (a value may
# itself hold "=", as in ASAN_OPTIONS=detect_leaks=0). Included by the e2e runners.
string(REPLACE "|" ";" ENVS "${ENVS}")
foreach(kv ${ENVS})
  string(FIND "${kv}" "=" eq)
  string(SUBSTRING "${kv}" 0 ${eq} key)
  math(EXPR vstart "${eq} + 1")
  string(SUBSTRING "${kv}" ${vstart} -1 value)
  set(ENV{${key}} "${value}")
endforeach()
