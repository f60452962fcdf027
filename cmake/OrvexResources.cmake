# orvex_embed_resources(target dir): compiles every PNG in dir into the target
# as a byte array, with a table of (name, bytes, size). The name is the file
# name without ".png"; lookups ignore case.
function(orvex_embed_resources target dir)
  file(GLOB _pngs CONFIGURE_DEPENDS ${dir}/*.png)
  set(_out ${CMAKE_BINARY_DIR}/generated/EmbeddedResourceData.cpp)
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -DRES_DIR=${dir} -DOUT=${_out}
            -P ${CMAKE_SOURCE_DIR}/cmake/GenerateResources.cmake
    DEPENDS ${_pngs} ${CMAKE_SOURCE_DIR}/cmake/GenerateResources.cmake
    COMMENT "Embedding pictures from ${dir}")
  get_target_property(_type orvex_${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    message(FATAL_ERROR "orvex_${target} needs sources to take the embedded pictures")
  endif()
  target_sources(orvex_${target} PRIVATE ${_out})
  # Only byte arrays: nothing to share with a batch, and it is large.
  set_source_files_properties(${_out} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
