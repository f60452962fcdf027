# External libraries, wrapped once in the interface target orvex_deps.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
find_package(GLEW REQUIRED)
find_package(glm REQUIRED)
find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)
find_package(OpenMP REQUIRED)
find_package(Threads REQUIRED)
find_package(wxWidgets REQUIRED COMPONENTS gl aui xml adv html core base)
pkg_check_modules(DXFLIB REQUIRED IMPORTED_TARGET dxflib)
find_package(CGAL QUIET COMPONENTS)
if(CGAL_FOUND)
  find_package(Eigen3 QUIET)
  include(CGAL_Eigen3_support OPTIONAL)
endif()

# FindwxWidgets gives variables, not a target.
add_library(orvex_wx INTERFACE)
target_include_directories(orvex_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(orvex_wx INTERFACE ${wxWidgets_DEFINITIONS}
  $<$<CONFIG:Debug>:${wxWidgets_DEFINITIONS_DEBUG}>)
target_compile_options(orvex_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(orvex_wx INTERFACE ${wxWidgets_LIBRARIES})

find_package(PkgConfig REQUIRED)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)

add_library(orvex_deps INTERFACE)
target_include_directories(orvex_deps INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
target_compile_options(orvex_deps INTERFACE -Wall -Wextra)
target_link_libraries(orvex_deps INTERFACE
  orvex_wx GLEW::GLEW OpenGL::GL glm::glm Freetype::Freetype PNG::PNG
  PkgConfig::DXFLIB PkgConfig::GTK3 OpenMP::OpenMP_CXX Threads::Threads)
# glm's experimental extensions (intersectRayTriangle and friends).
target_compile_definitions(orvex_deps INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_CTOR_INIT)
