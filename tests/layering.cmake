cmake_minimum_required(VERSION 3.25)
# Includes point down the layers only: common <- water, database <- species <-
# output <- run <- api, with the chemistry of names (formulas, equations,
# reactions by name) on the database file and beneath run: the properties of
# species never need it. A header of a higher layer included from a lower one
# fails this test.
set(order common water database chemistry species output run api)
set(allowed_common common)
set(allowed_water common water)
set(allowed_database common database)
set(allowed_chemistry common database chemistry)
set(allowed_species common water database species)
set(allowed_output common water database species output)
set(allowed_run common water database chemistry species output run)
set(allowed_api common water database chemistry species output run api)
set(faults "")
set(water_faults "")
foreach(layer IN LISTS order)
  file(GLOB_RECURSE files ${SOURCE_DIR}/src/${layer}/*.h ${SOURCE_DIR}/src/${layer}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} includes REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" target "${line}")
      if(target IN_LIST order AND NOT target IN_LIST allowed_${layer})
        string(APPEND faults "  ${f}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# Inside src/water each model has its folder. A model folder includes the
# shared tools (water/shared/), itself, the dielectric models, and of the
# entry only the typed request and result (water_model.h) and the workspace
# (water_workspace.h); never another model's internals. The exceptions:
# shared/ includes only itself, dielectric/ only the shared tools, and
# hgk/ also critical/, whose scaled equation it switches to inside its
# region. The entry (the files of src/water itself) includes all. A new
# model folder takes the rule of a model folder without being listed here.
set(water_model_may shared dielectric water_model.h water_workspace.h)
set(water_shared_may shared)
set(water_dielectric_may shared dielectric)
set(water_hgk_may ${water_model_may} critical)
file(GLOB_RECURSE files ${SOURCE_DIR}/src/water/*/*.h ${SOURCE_DIR}/src/water/*/*.cpp)
foreach(f IN LISTS files)
  file(RELATIVE_PATH rel ${SOURCE_DIR}/src/water ${f})
  string(REGEX REPLACE "/.*" "" folder "${rel}")
  if(DEFINED water_${folder}_may)
    set(may ${water_${folder}_may})
  else()
    set(may ${water_model_may})
  endif()
  list(APPEND may ${folder})
  file(STRINGS ${f} includes REGEX "^#include \"water/")
  foreach(line IN LISTS includes)
    # water/<folder>/… names its folder, water/<file>.h a file of the entry.
    string(REGEX REPLACE "^#include \"water/([^/\"]+).*" "\\1" target "${line}")
    if(NOT target IN_LIST may)
      string(APPEND water_faults "  ${f}: ${line}\n")
    endif()
  endforeach()
endforeach()

if(faults OR water_faults)
  set(report "")
  if(faults)
    string(APPEND report "includes that point up the layers:\n${faults}")
  endif()
  if(water_faults)
    string(APPEND report "includes of another H2O model's internals:\n${water_faults}")
  endif()
  message(FATAL_ERROR "${report}")
endif()
