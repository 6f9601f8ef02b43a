# The include check of tests/layering.cmake on a small tree of its own: the
# includes a model folder may make pass, and each one it may not is named.
set(tree ${WORK}/tree)
file(REMOVE_RECURSE ${tree})
function(source path)
  string(JOIN "\n" lines ${ARGN})
  file(WRITE ${tree}/src/${path} "${lines}\n")
endfunction()
# Allowed: the entry includes every model, hgk the critical region, a model
# the shared tools, the dielectric models, the typed request and the
# workspace, and a new model folder the same without being listed.
source(water/water_model.cpp "#include \"water/hgk/hgk_model.h\"" "#include \"water/iapws95/iapws95_model.h\"")
source(water/hgk/hgk_model.cpp "#include \"water/critical/critical_region.h\"" "#include \"water/water_model.h\"")
source(water/iapws95/iapws95_model.cpp "#include \"water/shared/water_units.h\""
       "#include \"water/dielectric/johnson_norton.h\"" "#include \"water/water_workspace.h\"")
source(water/next_model/next_model.cpp "#include \"water/shared/real_power.h\"" "#include \"water/water_model.h\"")
source(species/gas.cpp "#include \"water/water_model.h\"")
# Refused: one model reaching into another, the shared tools or a dielectric
# model reaching up into a model or the entry, a new model into hgk, and a
# lower layer including a higher one.
source(water/iapws95/bad_hgk.cpp "#include \"water/hgk/hgk_equation.h\"")
source(water/critical/bad_hgk.cpp "#include \"water/hgk/hgk_records.h\"")
source(water/shared/bad_workspace.h "#include \"water/water_workspace.h\"")
source(water/dielectric/bad_model.cpp "#include \"water/water_model.h\"")
source(water/next_model/bad_iapws95.cpp "#include \"water/iapws95/iapws95_density.h\"")
source(water/bad_species.cpp "#include \"species/gas.h\"")

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${LAYERING}
                RESULT_VARIABLE rc ERROR_VARIABLE report OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with faults")
endif()
foreach(bad IN ITEMS iapws95/bad_hgk.cpp critical/bad_hgk.cpp shared/bad_workspace.h dielectric/bad_model.cpp
                     next_model/bad_iapws95.cpp water/bad_species.cpp)
  string(FIND "${report}" "${bad}:" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name ${bad}:\n${report}")
  endif()
endforeach()
foreach(good IN ITEMS water_model.cpp hgk_model.cpp iapws95_model.cpp next_model.cpp gas.cpp)
  string(FIND "${report}" "/${good}:" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check refused an allowed include of ${good}:\n${report}")
  endif()
endforeach()
