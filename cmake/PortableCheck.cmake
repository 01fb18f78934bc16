# Fails when game code (everything outside src/platform/) calls an operating-system API that SDL2 does
# not also offer on Android, or includes a header of one. Run as a script after the game's objects are
# compiled:
#   cmake -DOBJECT_LIST=<file with one object path a line> -DSOURCES=<folder;folder...>
#         -DLABEL=<folder the object names are relative to, for messages> [-DNM=nm] [-DSTAMP=<file>]
#         -P PortableCheck.cmake
# First layer: the undefined symbols of every object (what the code really calls, inline library code
# included) against a deny list. Second layer: the #include lines of every source and header.
cmake_minimum_required(VERSION 3.25)
if(NOT NM)
  set(NM nm)
endif()

set(found 0)

# Prints one finding; `what` is the call or header, `instead` what the game uses in its place.
function(report file what instead)
  message("${file}: uses ${what}, which the game cannot call on Android: ${instead}")
endfunction()

# The advice for a denied symbol, empty when the symbol is allowed.
function(advice_for symbol out)
  set(files "eng::Files / eng::Paths (SDL_RWFromFile reads assets inside the package, SDL_GetPrefPath is the data folder)")
  set(result "")
  if(symbol MATCHES "^(getenv|secure_getenv|setenv|unsetenv|putenv|clearenv)$")
    set(result "SDL_getenv / SDL_setenv, through eng::Environment")
  elseif(symbol MATCHES "^(system|popen|pclose|fork|vfork|execl|execlp|execle|execv|execve|execvp|execvpe|posix_spawn|posix_spawnp|wait|waitpid|kill)$")
    set(result "no programs are started on Android; SDL_OpenURL opens a web page")
  elseif(symbol MATCHES "^(open|open64|openat|creat|close|read|write|lseek|lseek64|fsync|fdatasync|ftruncate|opendir|fdopendir|readdir|readdir64|closedir|scandir|stat|stat64|lstat|lstat64|fstat|fstat64|statx|__xstat|__xstat64|__lxstat|__fxstat|access|faccessat|unlink|unlinkat|rmdir|mkdir|mkdirat|chdir|getcwd|realpath|symlink|chmod|fchmod|mmap|munmap)$")
    set(result "${files}")
  elseif(symbol MATCHES "^(fopen|fopen64|freopen|fdopen|tmpfile|tmpnam|mkstemp|rename|remove)$")
    set(result "${files}")
  elseif(symbol MATCHES "^std::(__fs::)?filesystem::" OR symbol MATCHES "^std::(__1::)?basic_(i|o)?fstream"
         OR symbol MATCHES "^std::(__1::)?basic_filebuf" OR symbol MATCHES "^std::__basic_file")
    set(result "${files}")
  elseif(symbol MATCHES "^(dlopen|dlsym|dlclose|dlerror)$")
    set(result "SDL_LoadObject / SDL_LoadFunction, in src/platform")
  elseif(symbol MATCHES "^pthread_" OR symbol MATCHES "^std::thread::" OR symbol MATCHES "^sem_")
    set(result "nothing: the game runs on one main thread (routines and scheduled calls for waits)")
  elseif(symbol MATCHES "^(time|clock_gettime|gettimeofday|clock|ftime|localtime|localtime_r|gmtime|gmtime_r|mktime|timegm|tzset)$"
         OR symbol MATCHES "^std::chrono::(_V2::)?(system_clock|steady_clock|high_resolution_clock)::now")
    set(result "the engine's clocks (eng::FrameClock, eng::WallClock over SDL_GetTicks64 and SDL_GetPerformanceCounter)")
  elseif(symbol MATCHES "^(sleep|usleep|nanosleep)$")
    set(result "SDL_Delay in the frame loop, or a routine that waits")
  elseif(symbol MATCHES "^(socket|connect|bind|listen|accept|getaddrinfo|gethostbyname|send|recv|sendto|recvfrom|select|poll|epoll_create1|epoll_wait)$")
    set(result "eng::HttpClient and eng::Reachability (libcurl inside src/platform)")
  elseif(symbol MATCHES "^(getuid|geteuid|getpid|getppid|getpwuid|getpwnam|uname|gethostname|sysconf|ioctl|signal|sigaction)$")
    set(result "SDL's own (SDL_GetPlatform, SDL_GetCPUCount, SDL_GetSystemRAM), in src/platform")
  elseif(symbol MATCHES "^X[A-Z]" OR symbol MATCHES "^(xcb_|wl_|dbus_)")
    set(result "the window system and the desktop only through SDL and src/platform")
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# --- first layer: what the objects call ----------------------------------------------------------
file(STRINGS "${OBJECT_LIST}" objects)
foreach(object IN LISTS objects)
  if(object STREQUAL "")
    continue()
  endif()
  set(name "${object}")
  if(object MATCHES "\\.dir/(.*)\\.o(bj)?$")
    set(name "${LABEL}${CMAKE_MATCH_1}")
  endif()
  execute_process(COMMAND ${NM} -C -u "${object}" OUTPUT_VARIABLE symbols RESULT_VARIABLE failed
                  ERROR_VARIABLE nm_error)
  if(failed)
    message(FATAL_ERROR "portable check: ${NM} could not read ${object}: ${nm_error}")
  endif()
  # Demangled names may hold the characters CMake lists are made of.
  string(REPLACE ";" "," symbols "${symbols}")
  string(REPLACE "[" "(" symbols "${symbols}")
  string(REPLACE "]" ")" symbols "${symbols}")
  string(REPLACE "\n" ";" lines "${symbols}")
  set(seen "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*[Uw][ \t]+" "" symbol "${line}")
    string(REGEX REPLACE "\\(.*$" "" call "${symbol}")
    string(STRIP "${call}" call)
    if(call STREQUAL "" OR call IN_LIST seen)
      continue()
    endif()
    advice_for("${call}" instead)
    if(NOT instead STREQUAL "")
      list(APPEND seen "${call}")
      report("${name}" "${call}" "${instead}")
      math(EXPR found "${found} + 1")
    endif()
  endforeach()
endforeach()

# --- second layer: what the sources include ------------------------------------------------------
set(header_regex "^[ \t]*#[ \t]*include[ \t]*<(unistd\\.h|fcntl\\.h|dirent\\.h|dlfcn\\.h|pthread\\.h|spawn\\.h|poll\\.h|filesystem|fstream|thread|sys/.*|X11/.*|xcb/.*|wayland-.*|dbus/.*|linux/.*)>")
foreach(folder IN LISTS SOURCES)
  file(GLOB_RECURSE sources "${folder}/*.h" "${folder}/*.hpp" "${folder}/*.cpp" "${folder}/*.cc")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "${header_regex}")
    foreach(include IN LISTS includes)
      string(REGEX MATCH "<[^>]*>" header "${include}")
      file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${source}")
      report("${shown}" "#include ${header}" "the engine's wrappers in src/platform (eng::Files, eng::Environment, the clocks)")
      math(EXPR found "${found} + 1")
    endforeach()
  endforeach()
endforeach()

if(found GREATER 0)
  message(FATAL_ERROR "portable check: ${found} use(s) of system calls outside src/platform/ (see above); "
                      "move them behind the engine so the game builds for Android")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
