# Small helpers shared by the folders' CMakeLists.

# dc_glob_sources(VAR dir...): every .cpp below the given folders, re-globbed when files appear.
function(dc_glob_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
