# External libraries. Each Orvex library links only what it uses (see the
# root CMakeLists.txt); this file finds them and wraps the ones that come
# without a target. With ORVEX_CORE_ONLY only what the display-free libraries
# need is looked for: no wx GUI, OpenGL, GLEW, FreeType or GTK.
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(PNG REQUIRED)
# The OBJ writer saves its colour images as JPEG.
find_package(JPEG REQUIRED)
find_package(OpenMP REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(DXFLIB REQUIRED IMPORTED_TARGET dxflib)
find_package(CGAL QUIET COMPONENTS)
if(CGAL_FOUND)
  find_package(Eigen3 QUIET)
  include(CGAL_Eigen3_support OPTIONAL)
endif()

# FindwxWidgets gives variables, not targets: one interface target per set of
# components, made right after the search that filled the variables.
# Everything that uses wx is compiled with wxNO_IMPLICIT_WXSTRING_ENCODING:
# wx converts between its strings and char text through the C library's
# locale, which the program leaves at "C", where every byte over 127 is
# lost. With the define such a conversion does not compile; the program's
# UTF-8 text goes through toWx and toUtf8 (model/WxUtf8.h) instead.
function(orvex_wrap_wx target)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} INTERFACE ${wxWidgets_DEFINITIONS}
    wxNO_IMPLICIT_WXSTRING_ENCODING
    $<$<CONFIG:Debug>:${wxWidgets_DEFINITIONS_DEBUG}>)
  target_compile_options(${target} INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${target} INTERFACE ${wxWidgets_LIBRARIES})
endfunction()

# wx base and xml: strings, files, logging, settings files, XML.
find_package(wxWidgets REQUIRED COMPONENTS xml base)
orvex_wrap_wx(orvex_wx_base)

if(NOT ORVEX_CORE_ONLY)
  find_package(OpenGL REQUIRED)
  find_package(GLEW REQUIRED)
  find_package(Freetype REQUIRED)
  # The installed fonts that draw the characters the shipped font lacks.
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  # wx with its GUI: the GL canvas (view engine) and the docking windows,
  # dialogs and HTML help of the user interface.
  find_package(wxWidgets REQUIRED COMPONENTS gl core base)
  orvex_wrap_wx(orvex_wx_gl)
  find_package(wxWidgets REQUIRED COMPONENTS aui xml adv html gl core base)
  orvex_wrap_wx(orvex_wx_gui)
endif()

# What every Orvex target shares: the source root as include root, warnings,
# glm's settings.
add_library(orvex_base INTERFACE)
target_include_directories(orvex_base INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_options(orvex_base INTERFACE -Wall -Wextra)
# glm's experimental extensions (intersectRayTriangle and friends).
target_compile_definitions(orvex_base INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_CTOR_INIT)
target_link_libraries(orvex_base INTERFACE glm::glm)
