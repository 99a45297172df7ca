# stervane_form_texts(TARGET [INTERFACE] file.sfm …): compiles each form text into TARGET,
# registered under the class name of its root object, so ReadFormText finds it. With INTERFACE
# every binary that links TARGET compiles it, where the linker cannot drop the registration.
function(stervane_form_texts target)
  set(scope PRIVATE)
  set(sources ${ARGN})
  if(ARGV1 STREQUAL "INTERFACE")
    set(scope INTERFACE)
    list(REMOVE_AT sources 0)
  endif()
  foreach(source ${sources})
    get_filename_component(path ${source} ABSOLUTE)
    get_filename_component(resource ${source} NAME)
    file(READ ${path} text)
    if(NOT text MATCHES "^[ \t\r\n]*object[ \t]+[A-Za-z0-9_]*[ \t]*:[ \t]*([A-Za-z0-9_]+)")
      message(FATAL_ERROR "${source}: no \"object Name: TClass\" line at the start")
    endif()
    set(class_name ${CMAKE_MATCH_1})
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/form_texts/${resource}.cpp)
    file(CONFIGURE OUTPUT ${generated} CONTENT
"// Generated from ${resource}.
#include \"platform/toolkit/FormText.h\"
static const TFormTextRegistration FormTextOf${class_name}(\"${class_name}\", \"${resource}\", R\"FORMTEXT(@text@)FORMTEXT\");
" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    target_sources(${target} ${scope} ${generated})
  endforeach()
endfunction()
