# The layering of the libraries: one direction of dependency, from the
# host layer up to the novek program (the run driver novek_driver and the
# executable novek, both in src/driver). A library may link, and include the
# headers of, only the libraries before it in this list. Where a lower
# library must reach a higher one, the lower one owns a small interface
# that the higher one fills in at start-up (see the register_*_services
# functions).
set(NOVEK_LAYERS
  novek_host
  novek_runctl
  novek_files
  novek_headerarray
  novek_textdata
  novek_sparselu
  novek_modules
  novek_storage
  novek_cmdfile
  novek_modeltables
  novek_closure_shocks
  novek_linsys
  novek_multistep
  novek_extra
  novek_generated
  novek_formulas
  novek_equations
  novek_backsolve_update
  novek_driver
  novek)

set(NOVEK_LAYERS_WHERE
  "Add it to NOVEK_LAYERS in cmake/NovekLayers.cmake, after every library it links and before every library that links it.")

# The layer of a target name (its position in NOVEK_LAYERS), -1 if unknown.
function(novek_layer_of target out)
  list(FIND NOVEK_LAYERS ${target} pos)
  set(${out} ${pos} PARENT_SCOPE)
endfunction()

# The library whose folder holds an included header ("files/units.h" ->
# novek_files); empty for a header outside src/.
function(novek_library_of_header header out)
  set(lib "")
  if(header MATCHES "^files/headerarray/")
    set(lib novek_headerarray)
  elseif(header MATCHES "^generated/(formulas|equations|backsolve_update)/")
    set(lib novek_${CMAKE_MATCH_1})
  elseif(header MATCHES "^driver/")
    set(lib novek_driver)
  elseif(header MATCHES "^([A-Za-z0-9_]+)/")
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${CMAKE_MATCH_1})
      set(lib novek_${CMAKE_MATCH_1})
    endif()
  endif()
  set(${out} ${lib} PARENT_SCOPE)
endfunction()

# Stops the configuration when TARGET is not in the table.
function(novek_require_layer target dir)
  novek_layer_of(${target} layer)
  if(layer LESS 0)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    message(FATAL_ERROR "Library layering: ${target} (${rel}) is not in the table of libraries. ${NOVEK_LAYERS_WHERE}")
  endif()
endfunction()

# Every novek target under src/: in the table, linking only targets below
# it, and including only headers of libraries at or below it.
function(novek_check_layers)
  get_property(dirs DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  list(FILTER dirs INCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/")
  set(targets)
  while(dirs)
    list(POP_FRONT dirs d)
    get_property(sub DIRECTORY ${d} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${sub})
    get_property(ts DIRECTORY ${d} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS ts)
      if(t STREQUAL "novek" OR t MATCHES "^novek_")
        list(APPEND targets ${t})
      endif()
    endforeach()
  endwhile()
  foreach(t IN LISTS targets)
    get_target_property(dir ${t} SOURCE_DIR)
    novek_require_layer(${t} ${dir})
    novek_layer_of(${t} layer)
    get_target_property(type ${t} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(l ${t} LINK_LIBRARIES)
      if(l)
        list(APPEND links ${l})
      endif()
    endif()
    get_target_property(l ${t} INTERFACE_LINK_LIBRARIES)
    if(l)
      list(APPEND links ${l})
    endif()
    foreach(dep IN LISTS links)
      if(dep STREQUAL "novek" OR dep MATCHES "^novek_")
        novek_layer_of(${dep} dl)
        if(dl LESS 0)
          message(FATAL_ERROR "Library layering: ${t} links ${dep}, which is not in the table of libraries. ${NOVEK_LAYERS_WHERE}")
        endif()
        if(NOT dl LESS layer)
          message(FATAL_ERROR "Library layering: ${t} links ${dep}, which is not below it. A lower library reaches a higher one only through an interface it owns, filled in at start-up.")
        endif()
      endif()
    endforeach()
    file(GLOB srcs ${dir}/*.cpp ${dir}/*.h)
    foreach(f IN LISTS srcs)
      file(STRINGS ${f} incs REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(inc IN LISTS incs)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" h "${inc}")
        novek_library_of_header("${h}" hl)
        if(hl AND NOT hl STREQUAL t)
          novek_layer_of(${hl} il)
          file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
          if(il LESS 0)
            message(FATAL_ERROR "Library layering: ${rel} includes ${h} of ${hl}, which is not in the table of libraries. ${NOVEK_LAYERS_WHERE}")
          endif()
          if(NOT il LESS layer)
            message(FATAL_ERROR "Library layering: ${rel} (${t}) includes ${h} of ${hl}, which is not below it.")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
