# orvex_add_library(folder): a static library orvex_<folder> of every .cpp in
# the folder and its sub-folders (app/main holds the executable's entry point
# and is left out). A folder without sources yet gives an interface library.
function(orvex_add_library folder)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  list(FILTER _srcs EXCLUDE REGEX "/app/main/")
  set(_name orvex_${folder})
  if(_srcs)
    add_library(${_name} STATIC ${_srcs})
    target_link_libraries(${_name} PUBLIC orvex_deps)
    set(ORVEX_${folder}_IS_INTERFACE FALSE PARENT_SCOPE)
    set_property(GLOBAL APPEND PROPERTY ORVEX_STATIC_LIBS ${_name})
  else()
    add_library(${_name} INTERFACE)
    target_link_libraries(${_name} INTERFACE orvex_deps)
    set(ORVEX_${folder}_IS_INTERFACE TRUE PARENT_SCOPE)
  endif()
endfunction()
