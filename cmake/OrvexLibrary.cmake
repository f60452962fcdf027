# orvex_add_library(<name> DIRS <folder>... [EXCLUDE <folder>...])
# A static library orvex_<name> of every .cpp/.c in the folders and their
# sub-folders, without the EXCLUDE folders. A library whose folders hold no
# source yet is an INTERFACE library, so new files simply drop in (the glob
# is re-run at build time). ORVEX_<name>_IS_INTERFACE tells which it became.
function(orvex_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE" ${ARGN})
  set(_srcs)
  foreach(_dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${_dir}/*.cpp ${CMAKE_SOURCE_DIR}/${_dir}/*.c)
    list(APPEND _srcs ${_found})
  endforeach()
  foreach(_dir IN LISTS ARG_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${_dir}/")
  endforeach()
  set(_target orvex_${name})
  if(_srcs)
    add_library(${_target} STATIC ${_srcs})
    target_link_libraries(${_target} PUBLIC orvex_base)
    if(ORVEX_UNITY)
      set_target_properties(${_target} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVEX_UNITY_BATCH})
    endif()
    set(ORVEX_${name}_IS_INTERFACE FALSE PARENT_SCOPE)
  else()
    add_library(${_target} INTERFACE)
    target_link_libraries(${_target} INTERFACE orvex_base)
    set(ORVEX_${name}_IS_INTERFACE TRUE PARENT_SCOPE)
  endif()
endfunction()

# orvex_link(<name> [PUBLIC <item>...] [PRIVATE <item>...])
# target_link_libraries for orvex_<name> that also suits a library without
# sources yet: an INTERFACE library passes its PUBLIC items on and has no
# PRIVATE ones.
function(orvex_link name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  set(_target orvex_${name})
  get_target_property(_type ${_target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${_target} INTERFACE ${ARG_PUBLIC})
  else()
    target_link_libraries(${_target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  endif()
endfunction()

# orvex_no_display(<name>...): the libraries are built without a display. The
# definition makes the OpenGL header (view3d/OGLIncludes.h) and the main
# window's header stop the build with an #error when one of their sources
# includes them.
function(orvex_no_display)
  foreach(name IN LISTS ARGN)
    get_target_property(_type orvex_${name} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      target_compile_definitions(orvex_${name} PRIVATE ORVEX_NO_DISPLAY)
    endif()
  endforeach()
endfunction()
